/*
 * Reads a PDF from memory with qpdf, gives it a two-level outline of bookmarks and points its
 * internal links at explicit destinations, then writes it back to memory. AddNavigation builds one
 * destination per place, in the order of the places. The same destinations go both to AddOutline,
 * which pairs them with the places by index, and to a map by anchor, which LeadLinksToPlaces uses
 * to rewrite the links. Any exception qpdf throws becomes the error text.
 */
#include "tools/manual/PdfNavigation.h"

#include <exception>
#include <map>
#include <memory>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

using Handle = QPDFObjectHandle;

// The page with the place at the window's top; the viewer keeps its left edge and zoom.
Handle Destination(const Handle& page, double top) {
  constexpr int kDecimals = 2;
  // The array is page, /XYZ, left, top, zoom; the nulls for left and zoom leave those as the
  // viewer has them.
  return Handle::newArray({page, Handle::newName("/XYZ"), Handle::newNull(),
                           Handle::newReal(top, kDecimals), Handle::newNull()});
}

// Makes the items the children of the parent, in order; an open parent shows them.
void Adopt(Handle parent, const std::vector<Handle>& children, bool open) {
  // A parent without children gets no /First, /Last or /Count, so a chapter without sections shows
  // no toggle.
  if (children.empty()) return;
  for (size_t i = 0; i < children.size(); ++i) {
    Handle item = children[i];
    item.replaceKey("/Parent", parent);
    if (i > 0) item.replaceKey("/Prev", children[i - 1]);
    if (i + 1 < children.size()) item.replaceKey("/Next", children[i + 1]);
  }
  parent.replaceKey("/First", children.front());
  parent.replaceKey("/Last", children.back());
  const auto count = static_cast<long long>(children.size());
  // A negative count marks the item closed; a chapter with three sections gets /Count -3.
  parent.replaceKey("/Count", Handle::newInteger(open ? count : -count));
}

// The outline: each place of level 1 a bookmark, closed, with those of level 2 after it inside.
void AddOutline(QPDF& pdf, const std::vector<PdfPlace>& places,
                const std::vector<Handle>& destinations) {
  struct Bookmark {
    Handle item;
    std::vector<Handle> children;
  };
  std::vector<Bookmark> bookmarks;
  for (size_t i = 0; i < places.size(); ++i) {
    Handle item = pdf.makeIndirectObject(Handle::newDictionary());
    item.replaceKey("/Title", Handle::newUnicodeString(places[i].title));
    item.replaceKey("/Dest", destinations[i]);
    // A level 2 place before any level 1 place becomes a top-level bookmark, and any level above 1
    // nests under the latest top-level one.
    if (places[i].level > 1 && !bookmarks.empty()) {
      bookmarks.back().children.push_back(item);
    } else {
      bookmarks.push_back({item, {}});
    }
  }
  std::vector<Handle> top;
  for (const Bookmark& bookmark : bookmarks) {
    Adopt(bookmark.item, bookmark.children, false);
    top.push_back(bookmark.item);
  }
  Handle outlines = pdf.makeIndirectObject(Handle::newDictionary());
  outlines.replaceKey("/Type", Handle::newName("/Outlines"));
  Adopt(outlines, top, true);
  Handle catalog = pdf.getRoot();
  catalog.replaceKey("/Outlines", outlines);
  catalog.replaceKey("/PageMode", Handle::newName("/UseOutlines"));
}

// Each link to the address "#anchor" of a place leads to that place instead.
void LeadLinksToPlaces(const std::vector<QPDFPageObjectHelper>& pages,
                       std::map<std::string, Handle>& places) {
  for (QPDFPageObjectHelper page : pages) {
    for (QPDFAnnotationObjectHelper annotation : page.getAnnotations("/Link")) {
      Handle link = annotation.getObjectHandle();
      Handle action = link.getKey("/A");
      // Only URI actions are rewritten; other actions and addresses that do not start with "#"
      // stay as Qt wrote them.
      if (!action.isDictionary() || !action.getKey("/URI").isString()) continue;
      const std::string address = action.getKey("/URI").getUTF8Value();
      if (address.empty() || address.front() != '#') continue;
      const auto place = places.find(address.substr(1));
      if (place == places.end()) continue;
      // A link annotation must not carry both an action and a destination, so the action goes
      // first.
      link.removeKey("/A");
      link.replaceKey("/Dest", place->second.shallowCopy());
    }
  }
}

}  // namespace

std::optional<std::string> AddNavigation(const std::string& pdf,
                                         const std::vector<PdfPlace>& places, std::string* error) {
  try {
    QPDF document;
    // The name only labels the input in qpdf's messages.
    document.processMemoryFile("manual.pdf", pdf.data(), pdf.size());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
    std::vector<Handle> destinations;
    std::map<std::string, Handle> byAnchor;
    for (const PdfPlace& place : places) {
      // The error counts pages from 1: a place on page 4 (index) of a 3-page PDF reads "page 5 of
      // a PDF of 3 pages".
      if (place.page < 0 || static_cast<size_t>(place.page) >= pages.size()) {
        *error = "「" + place.title + "」 lies on page " + std::to_string(place.page + 1) +
                 " of a PDF of " + std::to_string(pages.size()) + " pages";
        return std::nullopt;
      }
      destinations.push_back(Destination(pages[place.page].getObjectHandle(), place.top));
      // On a duplicate anchor, emplace keeps the first place, so the links lead there.
      byAnchor.emplace(place.anchor, destinations.back());
    }
    AddOutline(document, places, destinations);
    LeadLinksToPlaces(pages, byAnchor);

    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
  } catch (const std::exception& failure) {
    *error = failure.what();
    return std::nullopt;
  }
}

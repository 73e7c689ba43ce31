#pragma once
// What Qt's PDF writer cannot give a PDF, added with qpdf: bookmarks (the document outline) and
// links within the document. Qt writes a link of the text document (an anchor whose target is
// "#name") as a link to the address "#name"; this turns each such link into one to its place.

#include <optional>
#include <string>
#include <vector>

struct PdfPlace {
  // The name the links give ("#" and this), and the bookmark's title.
  std::string anchor;
  std::string title;
  // 1 for a bookmark at the top of the outline, 2 for one under the level 1 before it.
  int level = 1;
  // 0 for the first page; the top of the place in points above the page's foot.
  int page = 0;
  double top = 0;
};

// The PDF with a bookmark for each place, in order, the outline shown when the PDF opens, and
// every link to "#anchor" of a place leading to that place. None, with the reason, when qpdf
// cannot read the PDF or a place lies on no page of it.
std::optional<std::string> AddNavigation(const std::string& pdf,
                                         const std::vector<PdfPlace>& places, std::string* error);

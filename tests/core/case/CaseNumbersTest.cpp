// The numbers of a case slot record that no sound document holds: a value that is no number or
// infinite, in any field of the records the slot holds (soils, conditions of every step, bolts,
// the bars and ranges of the reinforcement), refuses the whole slot with the record and the field
// named, and changes nothing; no value still loads wherever a field may hold it.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/deformation/Reinforce.h"
#include "core/section/SpStratum.h"
#include "platform/Archive.h"
#include "tests/support/SampleDocument.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// The same version is passed to Store and to Load, so a slot is read back in the layout it was
// written in.
constexpr int kVersion = 10;

// Serialises the case and returns the bytes. The tests use it both to build slots and to compare a
// case with the sample byte for byte.
Bytes Stored(const CCase& c) {
  Archive ar;
  c.Store(ar, kVersion);
  return ar.Bytes();
}

// The slot of the sample case, made once: loading it is much cheaper than filling a case.
const Bytes& SampleSlot() {
  // A function-local static is built on the first call and returned by every later call, so the
  // sample is filled and stored only once.
  static const Bytes slot = [] {
    CCase c;
    FillSampleCase(c, 0);
    return Stored(c);
  }();
  return slot;
}

void LoadSlot(CCase& c, const Bytes& slot) {
  Archive ar(slot);
  c.Load(ar, kVersion, true);
}

// The sample case with one field set to v.
using Setter = void (*)(CCase&, double);

// Starts from a load of the sample slot, sets one field directly and stores the result. The bad
// value therefore reaches the bytes that the load is then made to refuse.
Bytes SampleWith(Setter set, double v) {
  CCase c;
  LoadSlot(c, SampleSlot());
  set(c, v);
  return Stored(c);
}

// Loads the slot into a case that holds the sample: the reason of a refusal, none when it loaded.
// A refusal must come as BadFormat and leave the case as it was.
std::optional<std::string> LoadIntoSample(const Bytes& slot) {
  // The case holds the sample before the second load. After a refusal, storing it again must give
  // exactly the sample bytes, so a load that stops partway must undo every field it had already
  // read. An exception other than ArchiveException is not caught and fails the test.
  CCase c;
  LoadSlot(c, SampleSlot());
  try {
    LoadSlot(c, slot);
  } catch (const ArchiveException& e) {
    EXPECT_EQ(e.GetCause(), ArchiveException::Cause::BadFormat) << e.what();
    EXPECT_EQ(Stored(c), SampleSlot()) << "a refused slot changed the case";
    return e.what();
  }
  return std::nullopt;
}

// The first polygon under the ground, taken as a stratum block. The sample must have one, or the
// reference cast throws.
CSpStratumBlock& Stratum(CCase& c) {
  return dynamic_cast<CSpStratumBlock&>(*c.GetGround().GetPolyArray()->GetAt(0));
}

// The soil values of that first stratum block.
tagSATURATE& Soil(CCase& c) { return *Stratum(c).GetPropStructure(); }

// The first rock bolt of the case's reinforcement arrangement.
CReinforce& Bolt(CCase& c) { return *c.GetReinfArrange().GetAt(0); }

struct Field {
  // The refusal message must contain this text followed by " is ", for example "stability
  // condition record: kh is ".
  const char* named;  // as the refusal names the record and the field
  Setter set;
};

// Fields of number-only records, by how the refusal names them.
const Field kFields[] = {
    {"stratum soil record: gamma t", [](CCase& c, double v) { Soil(c).gammaT = v; }},
    {"stratum soil record: gamma sat", [](CCase& c, double v) { Soil(c).gammaSat = v; }},
    {"stratum soil record: phi", [](CCase& c, double v) { Soil(c).phi = v; }},
    {"stratum soil record: c", [](CCase& c, double v) { Soil(c).c = v; }},
    {"stratum soil record: tau p", [](CCase& c, double v) { Soil(c).tauP = v; }},
    {"skin friction record: value",
     [](CCase& c, double v) { Stratum(c).GetPropPtr()->GetSkinFriction().SetValue(v); }},
    {"stability condition record: planned Fs of the normal case",
     [](CCase& c, double v) { c.GetPrmStab().planFsNormal = v; }},
    {"stability condition record: planned Fs of the seismic case",
     [](CCase& c, double v) { c.GetPrmStab().planFsQuake = v; }},
    {"stability condition record: kh", [](CCase& c, double v) { c.GetPrmStab().kh = v; }},
    {"stability condition record: unit weight of water",
     [](CCase& c, double v) { c.GetPrmStab().gammaW = v; }},
    {"stability condition record: setting 2",
     [](CCase& c, double v) { c.GetPrmStab().setting2 = v; }},
    {"stability condition record: magnitude",
     [](CCase& c, double v) { c.GetPrmStab().magnitude = v; }},
    {"stability condition record: distance",
     [](CCase& c, double v) { c.GetPrmStab().distance = v; }},
    {"stability condition record: Mw", [](CCase& c, double v) { c.GetPrmStab().mw = v; }},
    {"stability condition record: r", [](CCase& c, double v) { c.GetPrmStab().r = v; }},
    {"stability condition record: l", [](CCase& c, double v) { c.GetPrmStab().l = v; }},
    {"stability condition record: a", [](CCase& c, double v) { c.GetPrmStab().a = v; }},
    {"stability condition record: computed kh",
     [](CCase& c, double v) { c.GetPrmStab().khCalc = v; }},
    {"stability condition record: reference elevation",
     [](CCase& c, double v) { c.GetPrmStab().bottomElevation = v; }},
    {"stability condition record: assumed Fs",
     [](CCase& c, double v) { c.GetPrmStab().assumedFs = v; }},
    {"rock-bolt record: head x", [](CCase& c, double v) { Bolt(c).head.x = v; }},
    {"rock-bolt record: head y", [](CCase& c, double v) { Bolt(c).head.y = v; }},
    {"rock-bolt record: spacing", [](CCase& c, double v) { Bolt(c).sh = v; }},
    {"rock-bolt record: angle", [](CCase& c, double v) { Bolt(c).alpha = v; }},
    {"rock-bolt record: length", [](CCase& c, double v) { Bolt(c).length = v; }},
    {"rock-bolt record: extra length", [](CCase& c, double v) { Bolt(c).extraLength = v; }},
    {"reinforcement condition record: tau c", [](CCase& c, double v) { c.GetPrmReinf().tauC = v; }},
    {"reinforcement condition record: Fsa", [](CCase& c, double v) { c.GetPrmReinf().fsa = v; }},
    {"reinforcement condition record: seismic tau c",
     [](CCase& c, double v) { c.GetPrmReinf().tauCQ = v; }},
    {"reinforcement condition record: seismic Fsa",
     [](CCase& c, double v) { c.GetPrmReinf().fsaQ = v; }},
    {"reinforcement condition record: Td factor",
     [](CCase& c, double v) { c.GetPrmReinf().tdFactor = v; }},
    {"reinforcement condition record: mu", [](CCase& c, double v) { c.GetPrmReinf().myu = v; }},
    {"reinforcement condition record: tau p1",
     [](CCase& c, double v) { c.GetPrmReinf().tauP1 = v; }},
    {"reinforcement condition record: tau p2",
     [](CCase& c, double v) { c.GetPrmReinf().tauP2 = v; }},
    {"standard bar record: w", [](CCase& c, double v) { c.GetPrmReinf().stdBar.w = v; }},
    {"standard bar record: d", [](CCase& c, double v) { c.GetPrmReinf().stdBar.d = v; }},
    {"standard bar record: As", [](CCase& c, double v) { c.GetPrmReinf().stdBar.as = v; }},
    {"standard bar record: drill diameter",
     [](CCase& c, double v) { c.GetPrmReinf().stdBar.drillD = v; }},
    {"standard bar record: normal sigma sa",
     [](CCase& c, double v) { c.GetPrmReinf().stdBar.sigmaSaN = v; }},
    {"standard bar record: seismic sigma sa",
     [](CCase& c, double v) { c.GetPrmReinf().stdBar.sigmaSaQ = v; }},
    {"reinforcement range record: start x",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].start.x = v; }},
    {"reinforcement range record: end y",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].end.y = v; }},
    {"reinforcement range record: upper offset along the slope",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].offsets[0] = v; }},
    {"reinforcement range record: upper offset",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].offsets[1] = v; }},
    {"reinforcement range record: lower offset along the slope",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].offsets[2] = v; }},
    {"reinforcement range record: lower offset",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].offsets[3] = v; }},
    {"reinforcement range record: alpha",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].alpha = v; }},
    {"reinforcement range record: Lrb",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].lrb = v; }},
    {"reinforcement range record: extra length",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].extraLength = v; }},
    {"reinforcement range record: spacing",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].sh = v; }},
    {"reinforcement range record: pitch along the slope",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].pitches[0] = v; }},
    {"reinforcement range record: pitch",
     [](CCase& c, double v) { c.GetPrmReinf().ranges[3].pitches[1] = v; }},
    {"slide condition record: s2", [](CCase& c, double v) { c.GetPrmSlide().s2 = v; }},
    {"slide condition record: s3", [](CCase& c, double v) { c.GetPrmSlide().s3 = v; }},
    {"slide condition record: l", [](CCase& c, double v) { c.GetPrmSlide().l = v; }},
    {"slide condition record: entered delta c",
     [](CCase& c, double v) { c.GetPrmSlide().deltaCEntered = v; }},
    {"slide condition record: derived delta c",
     [](CCase& c, double v) { c.GetPrmSlide().deltaCDerived = v; }},
    {"slide condition record: h", [](CCase& c, double v) { c.GetPrmSlide().h = v; }},
    {"slide condition record: kh pitch", [](CCase& c, double v) { c.GetPrmSlide().khPitch = v; }},
    {"test-curve fit record: b", [](CCase& c, double v) { c.GetPrmShear().fit.b = v; }},
    {"test-curve fit record: c", [](CCase& c, double v) { c.GetPrmShear().fit.c = v; }},
    {"test-curve point record: strain",
     [](CCase& c, double v) { c.GetPrmShear().fit.points[5].strain = v; }},
    {"test-curve point record: measured value",
     [](CCase& c, double v) { c.GetPrmShear().fit.points[5].measured = v; }},
    {"test-curve point record: fitted value",
     [](CCase& c, double v) { c.GetPrmShear().fit.points[5].fitted = v; }},
    {"shear condition record: G0", [](CCase& c, double v) { c.GetPrmShear().g0 = v; }},
    {"shear condition record: bolt spacing",
     [](CCase& c, double v) { c.GetPrmShear().boltSpacing = v; }},
    {"shear condition record: block depth",
     [](CCase& c, double v) { c.GetPrmShear().blockDepth = v; }},
    {"shear condition record: h", [](CCase& c, double v) { c.GetPrmShear().h = v; }},
    {"shear condition record: theta", [](CCase& c, double v) { c.GetPrmShear().theta = v; }},
    {"shear condition record: Erb", [](CCase& c, double v) { c.GetPrmShear().erb = v; }},
};

// Each field is loaded with NaN, +infinity and -infinity, and every one must be refused. kNoValue
// must then load without a refusal, so four slots are built for each field.
TEST(CaseNumbersTest, AFieldThatIsNoNumberRefusesTheSlotAndNoValueLoads) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    double v;
  } kRefused[] = {
      {"nan", std::numeric_limits<double>::quiet_NaN()}, {"inf", kInf}, {"-inf", -kInf}};
  for (const Field& field : kFields) {
    SCOPED_TRACE(field.named);
    for (const auto& value : kRefused) {
      const std::optional<std::string> refusal = LoadIntoSample(SampleWith(field.set, value.v));
      // The assertion ends the whole test at the first field whose bad value loads, so later
      // fields go unchecked until that one is refused.
      ASSERT_TRUE(refusal) << value.what;
      EXPECT_NE(refusal->find(std::string(field.named) + " is "), std::string::npos) << *refusal;
    }
    EXPECT_EQ(LoadIntoSample(SampleWith(field.set, kNoValue)), std::nullopt);
  }
}

}  // namespace

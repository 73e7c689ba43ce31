#pragma once
// The reference values that the deformation checks of steps 3 and 4 compare their results with:
// the rope-net strains at crack initiation and at local failure, the reference shear strain, the
// maximum rope-net tension, the allowable slide and shear strains, and the coefficients A and B
// of the slide strain relation gamma_s = A * Fsr^B. They are process-wide: every case of every
// document uses the same values, read from a reference-condition file at start-up.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

class Archive;

class CRefCond {
 public:
  // The eight values in their stored order.
  using Values = std::array<double, 8>;

  // What the standard-values dialog takes for a value: its label, the range it must lie in and
  // the decimals it shows.
  struct ValueRule {
    const char* label;
    double min;
    double max;
    int decimals;
  };
  // The rules of the eight values, in their stored order.
  static const std::array<ValueRule, 8> kRules;
  // The local-failure strain divides: besides its range, it must not be 0.
  static constexpr std::size_t kKyokuHizumiIndex = 1;
  // Why the values cannot be taken, naming the first one that the dialog would not take (one
  // without a value, one outside its range, a local-failure strain of 0); nothing when every one
  // can be.
  static std::optional<std::string> Refusal(const Values& values);

  // Every value back to its default.
  static void Default();
  // The defaults, without changing the values.
  static Values DefaultValues();
  // All eight values at once, in their stored order.
  static Values GetValues();
  static void SetValues(const Values& values);
  // The eight values as doubles in the order of the members below; the version is not consulted.
  static void Store(Archive& ar, int version);
  // Reads all eight values before it changes any: a record that ends early throws
  // ArchiveException and leaves the values as they were.
  static void Load(Archive& ar, int version);

  // The reference-condition file (.cond), defined with its format in core/format/RefCondFile.cpp:
  // 108 bytes, the header text "BRIXO_REF_COND_DOC" as a framework string, the int32 file
  // version 1 and the record of the eight values. With `remember`, a successful read or write
  // makes the path the last reference-condition file and rewrites DefFile.sdxf.
  //
  // Writes beside the file and replaces it only when complete; false when it cannot be written.
  static bool WriteCond(const std::string& path, bool remember);
  // Takes a file only when it is exactly that, with values the standard-values dialog takes: a
  // missing, foreign, short, longer or later file, or one holding a value the dialog refuses,
  // gives false and changes no value; `why`, when given, then says why in the user's words. With
  // `remember`, a failed read empties the last reference-condition file (without rewriting
  // DefFile.sdxf).
  static bool ReadCond(const std::string& path, bool remember, std::string* why = nullptr);

  static double GetKiretuHizumi() { return m_kiretuHizumi; }
  static void SetKiretuHizumi(double v) { m_kiretuHizumi = v; }
  static double GetKyokuHizumi() { return m_kyokuHizumi; }
  static void SetKyokuHizumi(double v) { m_kyokuHizumi = v; }
  static double GetGammaref() { return m_ganmmaref; }
  static void SetGammaref(double v) { m_ganmmaref = v; }
  static double GetTRNmax() { return m_TRNmax; }
  static void SetTRNmax(double v) { m_TRNmax = v; }
  static double GetSuberiHizumi() { return m_suberiHizumi; }
  static void SetSuberiHizumi(double v) { m_suberiHizumi = v; }
  static double GetSendanHizumi() { return m_sendanHizumi; }
  static void SetSendanHizumi(double v) { m_sendanHizumi = v; }
  static double GetKeiA() { return m_keiA; }
  static void SetKeiA(double v) { m_keiA = v; }
  static double GetKeiB() { return m_keiB; }
  static void SetKeiB(double v) { m_keiB = v; }

 private:
  // The members in their stored order.
  static std::array<double*, 8> Members();

  static constexpr double kKiretuHizumi = 0.013;
  static constexpr double kKyokuHizumi = 0.052;
  static constexpr double kGammaref = 0.025;
  static constexpr double kTRNmax = 2.39;
  static constexpr double kSuberiHizumi = 0.1;
  static constexpr double kSendanHizumi = 0.05;
  static constexpr double kKeiA = 0.016;
  static constexpr double kKeiB = -1.7;

  // In their stored order.
  inline static double m_kiretuHizumi = kKiretuHizumi;  // strain at crack initiation
  inline static double m_kyokuHizumi = kKyokuHizumi;    // strain at local failure
  inline static double m_ganmmaref = kGammaref;         // reference shear strain
  inline static double m_TRNmax = kTRNmax;              // maximum rope-net tension
  inline static double m_suberiHizumi = kSuberiHizumi;  // allowable slide strain
  inline static double m_sendanHizumi = kSendanHizumi;  // allowable shear strain
  inline static double m_keiA = kKeiA;
  inline static double m_keiB = kKeiB;
};

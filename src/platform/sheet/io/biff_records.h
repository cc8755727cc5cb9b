#pragma once
// The numbers of the worksheet file records that the reader and the writer know, by the names the format
// gives them. Where a record changed its number between generations, the older number has the generation
// as a suffix (kLabel2 is BIFF2's LABEL); the unsuffixed one is the number BIFF3 and later use.

namespace lf::biff {

inline constexpr unsigned kBof2 = 0x0009, kBof3 = 0x0209, kBof4 = 0x0409, kBof = 0x0809;
inline constexpr unsigned kEof = 0x000A;
inline constexpr unsigned kCalcCount = 0x000C;
inline constexpr unsigned kCalcMode = 0x000D;
inline constexpr unsigned kRefMode = 0x000F;
inline constexpr unsigned kDelta = 0x0010;
inline constexpr unsigned kIteration = 0x0011;
inline constexpr unsigned kName2 = 0x0018, kName = 0x0218;
inline constexpr unsigned kDateMode = 0x0022;
inline constexpr unsigned kColWidth2 = 0x0024;
inline constexpr unsigned kLeftMargin = 0x0026, kRightMargin = 0x0027, kTopMargin = 0x0028, kBottomMargin = 0x0029;
inline constexpr unsigned kPrintHeaders = 0x002A;
inline constexpr unsigned kPrintGridLines = 0x002B;
inline constexpr unsigned kFilePass = 0x002F;
inline constexpr unsigned kFont2 = 0x0031, kFont = 0x0231;
inline constexpr unsigned kContinue = 0x003C;
inline constexpr unsigned kWindow1 = 0x003D;
inline constexpr unsigned kCodePage = 0x0042;
inline constexpr unsigned kDefColWidth = 0x0055;
inline constexpr unsigned kSaveRecalc = 0x005F;
inline constexpr unsigned kColInfo = 0x007D;
inline constexpr unsigned kBoundSheet = 0x0085;
inline constexpr unsigned kPageSetup = 0x00A1;
inline constexpr unsigned kMulRk = 0x00BD;
inline constexpr unsigned kRString = 0x00D6;
inline constexpr unsigned kXf8 = 0x00E0, kXf4 = 0x0443;
inline constexpr unsigned kSst = 0x00FC;
inline constexpr unsigned kLabelSst = 0x00FD;
inline constexpr unsigned kDimensions = 0x0200;
inline constexpr unsigned kBlank = 0x0201;
inline constexpr unsigned kInteger2 = 0x0002;
inline constexpr unsigned kNumber2 = 0x0003, kNumber = 0x0203;
inline constexpr unsigned kLabel2 = 0x0004, kLabel = 0x0204;
inline constexpr unsigned kBoolErr2 = 0x0005, kBoolErr = 0x0205;
inline constexpr unsigned kFormula2 = 0x0006, kFormula3 = 0x0206, kFormula = 0x0406;
inline constexpr unsigned kString2 = 0x0007, kString = 0x0207;
inline constexpr unsigned kRow2 = 0x0008, kRow = 0x0208;
inline constexpr unsigned kArray = 0x0221;
inline constexpr unsigned kDefaultRowHeight = 0x0225;
inline constexpr unsigned kTable = 0x0236;
inline constexpr unsigned kWindow2 = 0x023E;
inline constexpr unsigned kRk = 0x027E;
inline constexpr unsigned kStyle = 0x0293;
inline constexpr unsigned kFormat = 0x041E;
inline constexpr unsigned kSharedFormula = 0x04BC;

}  // namespace lf::biff

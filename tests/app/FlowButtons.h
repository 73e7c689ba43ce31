#pragma once
// The flow pane's steps (its tabs) and the ids of their buttons, as the program's tests press
// them through TestProgram::ClickFlowButton.

namespace flow {

enum Step { kStep1 = 0, kStep2 = 1, kStep3 = 2, kStep4 = 3 };
enum Step1Button { kJobsite = 1012, kShape = 1013, kSoil = 1015 };
enum Step2Button { kStabPattern = 1024, kBlocks = 1026, kGyaku = 1030, kStability = 1033 };
enum Step3Button {
  kSpecifications = 1027,
  kArrangement = 1026,
  kSlideConditions = 1028,
  kSlideCalculation = 1031,
};
enum Step4Button { kFit = 1012, kShear = 1055, kRopeNet = 1014 };

}  // namespace flow

#pragma once
// What the block dialog's tests share: its messages, its controls' ids, the cuts of a list and
// the dialog on the sample case with a frame that closes it as the stage manager does.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

#include "core/case/Case.h"
#include "core/geometry/DPoly.h"
#include "core/geometry/DPolyArray.h"
#include "platform/FrameMessages.h"
#include "stage/controls/ExpEdit.h"
#include "stage/controls/SheetCell.h"
#include "stage/controls/SheetGrid.h"
#include "stage/dialogs/CmdStabBlockDlg.h"
#include "tests/stage/dialogs/DialogTestSupport.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/qt/QtTestSupport.h"

inline constexpr const char* kClearQuestion =
    "ブロック分割の更新により、すべての計算結果をクリアします。\nよろしいですか？";
inline constexpr const char* kTooMany =
    "ブロック数が上限の300を超えています。\n\nブロック数を減らしてください。";
inline constexpr const char* kNarrowHead = "幅が高さの 1.5 倍より小さいブロックが";
inline constexpr const char* kCannotDivide =
    "自動分割できません。\n\n"
    "分割開始X座標は、分割層の中の、すべり面と分割層の上端がともにある位置に置いてください。"
    "ふつうは頭部（斜面の上側の端）から始めます。端ですべり面が地表面に出ている（土塊の高さが 0 "
    "になる）ときは、端から 0.1～0.5 m 内側に置きます。分割角度が大きいときや、土塊の下側の端から"
    "始めたときは、ブロックが一つしかできないことがあります。\n"
    "分割角度（0～90 度）は、頭部から始めたときは、各ブロックの頭部側の底面の角から、のり尻側の"
    "分割位置での分割層の上端へ引いた線の傾きです。小さいほどブロックの幅が広くなります（5～30 "
    "度が目安です）。表の「角度」は、ブロックの対角線（底面の角から地表面まで）の傾きを左から右へ"
    "測った値（右下がりは負）なので、分割層の上に別の地層があると分割角度と一致しません。";
inline constexpr const char* kChooseStratum =
    "分割層が選ばれていません。\n［分割層選択］で、すべり土塊の地層を選んでください。";

// The warning about blocks narrower than 1.5 times their height, naming the slenderest.
inline std::string NarrowWarning(int count, int number, double width, double height) {
  return kNarrowHead + std::to_string(count) + "個あります。\n最も幅の狭いブロック " +
         std::to_string(number) + "：幅 b = " + DblToText(3, width) +
         " m、高さ H = " + DblToText(3, height) +
         " m\n\nすべり面は終点ブロックの対角線を通って地表に出るので、このようなブロックで終わる"
         "すべり面は出口が急になり、最小安全率が数十 %（測った斜面では最大で約 85 %）大きく求まる"
         "ことがあります。これは危険側の誤差です。\n設計を確定する前に、終点になりうるブロックの幅"
         "を"
         "高さの 1.5～2 倍にした分割でも安定計算を行い、最小安全率を比べてください。\n\n"
         "この分割でよろしいですか？";
}
// The same for the slenderest of the division.
inline std::string NarrowWarning(const CBlockList& division) {
  const CBlockList::NarrowBlocks narrow = division.FindNarrowBlocks();
  return NarrowWarning(narrow.count, narrow.slenderest + 1, narrow.width, narrow.height);
}

inline const FrameMessage kBlockClosedOk{FrameMsg::WM_CMD_STAB_BLOCK_CLOSE, 1, 0};
inline const FrameMessage kBlockClosedCancel{FrameMsg::WM_CMD_STAB_BLOCK_CLOSE, 0, 0};

enum Id {
  kStratum = 5407,
  kStartX = 5409,
  kAngle = 5412,
  kAuto = 5410,
  kGrid = 5411,
  kAdd = 5363,
  kInsert = 5413,
  kDelete = 5414,
  kPreview = 5415,
  kStartLabel = 5417,
  kShowGround = 5418,
  kMouseInput = 5420,
  kZoomIn = 5223,
  kZoomReset = 5224,
};

inline std::vector<double> Positions(const CBlockList& list) {
  std::vector<double> xs;
  for (int i = 0; i < list.GetXSize(); ++i) xs.push_back(list.GetX(i));
  return xs;
}

// The dialog on the sample case (six blocks, results), closed by a frame that acts as the stage
// manager's close member does: hide, then delete later.
class BlockDlgTest : public SampleCaseTest {
 protected:
  BlockDlgTest() {
    TestUi().SetFrameReceiver(
        [this](FrameMsg message, std::uintptr_t, std::intptr_t) -> std::intptr_t {
          if (message == FrameMsg::WM_CMD_STAB_BLOCK_CLOSE && dlg_ != nullptr) {
            dlg_->hide();
            dlg_->deleteLater();
          }
          return 0;
        });
  }
  ~BlockDlgTest() override {
    TestUi().SetFrameReceiver({});
    delete dlg_.data();
  }

  CCmdStabBlockDlg& Open() {
    before_.Copy(&Case());
    dlg_ = new CCmdStabBlockDlg(Case());
    EXPECT_TRUE(ShowActive(*dlg_));
    return *dlg_;
  }
  void Press(int id) { QTest::mouseClick(Ctl<QPushButton>(*dlg_, id), Qt::LeftButton); }
  CSheetGrid& Grid() { return *Ctl<CSheetGrid>(*dlg_, kGrid); }
  CExpEdit& StartX() { return *Ctl<CExpEdit>(*dlg_, kStartX); }
  CExpEdit& Angle() { return *Ctl<CExpEdit>(*dlg_, kAngle); }
  static void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  const CDPoly& SlideMass() {
    return *Case().GetGround().GetPolyArray()->GetAt(Case().GetBlockList().GetStratumIndex());
  }
  // The case's division remade, unconfirmed, with count blocks spread evenly over the slide mass
  // less a margin at either end.
  void DivideCase(int count, double margin = 0) {
    const double left = SlideMass().Left().x + margin;
    const double right = SlideMass().Right().x - margin;
    std::vector<double> xs;
    for (int k = 0; k <= count; ++k) xs.push_back(left + (right - left) * k / count);
    CBlockList& blocks = Case().GetBlockList();
    blocks.CopyStX(xs);
    ASSERT_EQ(blocks.CreateBlock(nullptr, nullptr), count);
    blocks.SetConfirmed(false);
  }
  void ExpectCaseUnchanged() {
    EXPECT_EQ(Positions(Case().GetBlockList()), Positions(before_.GetBlockList()));
    EXPECT_EQ(Case().GetBlockList().GetBlockSize(), before_.GetBlockList().GetBlockSize());
    EXPECT_FALSE(Case().IsModified());
    EXPECT_TRUE(Case().IsResStab());
  }

  CCase before_;
  QPointer<CCmdStabBlockDlg> dlg_;
};

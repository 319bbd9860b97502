// The debtor figures of the office, and the debtors' names and descriptions.
#include "scenes/main/AreaCharacter.h"

#include "engine/base/Log.h"

#include <cstdio>

// Holds the debtors' description texts and the code for a debtor's figure, whose picture init
// picks by debtor index; getName checks its index before it reads the name table.
const char* const AreaCharacter::DESCRIPT[10] = {
    "曾是赌博狂的自由职业者。借钱就是为了赌博。",
    "爱慕虚荣的OL。旅行的目的就是购买奢侈品",
    "暴走族的头目。为了维持费只好来借钱。",
    "经营酒吧的男性。其实借钱也是为了用来赌博。",
    "无力地啃老族。被双亲放弃后也无力工作。",
    "沉迷于酒色的男人。为了喜欢的女人来借钱。",
    "No,2夜总会女郎。为了替双亲还债的女性。",
    "轻浮的男人。无可救药的相当有名。",
    "风险企业的社长。以前也风光过，现在都要破产了。",
    "暗金业的经营者。依靠我们不知道有什么企图。",
};

std::string AreaCharacter::getName(int i) {
  if (i < 0 || i >= 10) {
    engine::log("AreaCharacter::getName: no debtor %d", i);
    return "";
  }
  return NAME[i];
}

AreaCharacter* AreaCharacter::create(int i) { return engine::makeRef<AreaCharacter>(i); }

bool AreaCharacter::init(int i) {
  char frame[32];
  // The index is used without adding one, unlike a count from 1: debtor 0 gets
  // main_s_chara00_00.png.
  std::snprintf(frame, sizeof frame, "main_s_chara%02d_00.png", i);
  return initWithSpriteFrameName(frame);
}

AreaCharacter::~AreaCharacter() = default;

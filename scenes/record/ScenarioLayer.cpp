// The story episode titles.
#include "scenes/record/ScenarioLayer.h"

const char* const ScenarioLayer::SCENARIO_TITLE[24] = {
    "教程前篇",
    "教程后篇",
    "事务所lv2",
    "事务所lv3",
    "事务所lv4",
    "事务所lv5",
    "不良前篇",
    "酒吧男前篇",
    "啃老族前篇",
    "上班族前篇",
    "夜总会女前篇",
    "轻浮男前篇",
    "危险男前篇",
    "暗金男前篇",
    "自由职业者",
    "OL",
    "不良后篇",
    "基佬后篇",
    "啃老族后篇",
    "上班族后篇",
    "夜总会女后篇",
    "轻浮男后篇",
    "危险男后篇",
    "暗金男后篇",
};

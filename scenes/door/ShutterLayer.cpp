// The debtors' pleas in the door event.
#include "scenes/door/ShutterLayer.h"

const char* const ShutterLayer::COMMENT[10] = {
    "对不起对不起对不起",
    "这回的旅费！拜托了！会回来的！",
    "什么…什么都可以…吗？",
    "我已经不想再吃芥末了！！",
    "拜托了！请让我跳吧！！",
    "啊啊啊钱啊…没有了！请原谅我吧！",
    "今天不可能了！等明天吧！",
    "明天一定会还钱的，请宽容一点吧？",
    "啊啊啊，借了黑钱也是要还的啊。",
    "啊？我要叫警察了！",
};

// The item names of the shop.
#include "scenes/shop/ShopScene.h"

const char* const ShopScene::FEVER_ITEM_NAME = "★5狂热";
const char* const ShopScene::MINI_FEVER_ITEM_NAME = "★3狂热";
const char* const ShopScene::DEFENCE_ITEM_NAME = "警备员";
const char* const ShopScene::MINI_DEFENCE_ITEM_NAME = "警备奴隶";

/*
 * Grants a fixed amount of main money from Start, through the currency's own AddResource.
 */
#include "framework/currencies/TestAddMoney.h"

#include "framework/currencies/MainMoneyHandler.h"

namespace Quenlow::ResourcesFramework::Demo {

ENGINE_REGISTER(TestAddMoney);

void TestAddMoney::Start() { MainMoneyHandler::Instance().AddResource(Amount); }

}  // namespace Quenlow::ResourcesFramework::Demo

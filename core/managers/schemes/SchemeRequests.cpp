/*
 * Routes the timer-scheme requests and the callback installation to the OvSchemeManage held in the
 * centre's scheme slot. Each request first checks the family and step through codeOf. It then
 * hands the code and a builder lambda to centreRequest, which supplies the cseq that the builder
 * writes into the text.
 */
#include "managers/schemes/SchemeRequests.h"

#include "managers/common/CentreRequest.h"

namespace {

template <typename Build> int schemeRequest(OvManageCenter *centre, int family, int step, Build build)
{
    // Example: family 2 (power) with AddStep gives 79 + 4 * 2 + 1 = 88; family 4 or -1 gives -1.
    const int code = OvSchemeManage::codeOf(family, step);
    // A bad family is reported with the missing-manager code, and nothing is sent.
    if (code < 0)
        return kMissingManager;
    return centreRequest<OvSchemeManage>(centre, OvManageCenter::SchemeSlot, code, build);
}

}  // namespace

int centreSetSchemeCallbacks(OvManageCenter *centre, OvSchemeManage::Callbacks callbacks)
{
    auto *manager = centreManager<OvSchemeManage>(centre, OvManageCenter::SchemeSlot);
    if (!manager)
        return kMissingManager;
    manager->setCallbacks(std::move(callbacks));
    return 0;
}

int centreSchemeList(OvManageCenter *centre, int family)
{
    return schemeRequest(centre, family, OvSchemeManage::ListStep,
                         [family](OvSchemeManage &m, int cseq) { return m.buildList(cseq, family); });
}

int centreSchemeAdd(OvManageCenter *centre, const OvScheme &scheme, int family)
{
    return schemeRequest(centre, family, OvSchemeManage::AddStep,
                         [&](OvSchemeManage &m, int cseq) { return m.buildAdd(cseq, scheme, family); });
}

int centreSchemeModify(OvManageCenter *centre, const OvScheme &scheme, int family)
{
    return schemeRequest(centre, family, OvSchemeManage::ModifyStep,
                         [&](OvSchemeManage &m, int cseq) { return m.buildModify(cseq, scheme, family); });
}

int centreSchemeDelete(OvManageCenter *centre, const OvScheme &scheme, int family)
{
    return schemeRequest(centre, family, OvSchemeManage::DeleteStep,
                         [&](OvSchemeManage &m, int cseq) { return m.buildDelete(cseq, scheme, family); });
}

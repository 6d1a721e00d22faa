/*
 * Keeps a plain pointer to the installed host and falls back on a file-local quiet one, so Host()
 * needs no null check. The pointer is not owned: it must be reset before its host is destroyed.
 */
#include "model/scenario/scenario_host.h"

#include "engine/display/graph_primitive.h"

GGraphPrimitive* QuietHost::GetMapSurface() {
    return &screen8;
}

namespace {

QuietHost quietHost;
ScenarioHost* installedHost = nullptr;

} // namespace

void SetScenarioHost(ScenarioHost* host) {
    installedHost = host;
}
ScenarioHost* GetScenarioHost() {
    return installedHost;
}
ScenarioHost& Host() {
    return installedHost ? *installedHost : quietHost;
}

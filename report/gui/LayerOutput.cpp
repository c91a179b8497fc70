/*
 * Holds the process-wide output in an atomic pointer; replacing it deletes nothing.
 */
#include "report/gui/LayerOutput.h"

#include <atomic>

namespace {

std::atomic<LayerOutput*> installed{nullptr};

} // namespace

LayerOutput* setLayerOutput(LayerOutput* output)
{
    return installed.exchange(output);
}

LayerOutput* layerOutput()
{
    return installed.load();
}

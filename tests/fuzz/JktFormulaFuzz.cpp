// The conditional formula evaluator: each line of the input one formula, in
// one build, so assignments carry over to the lines after them.
#include "FuzzSupport.h"
#include "conditional/core/JktEvaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::silenceMessages();
    JktEvaluator evaluator;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const JktEvaluator::Result result = evaluator.calculate(line);
        (void)JktEvaluator::codeText(result.code);
    }
    return 0;
}

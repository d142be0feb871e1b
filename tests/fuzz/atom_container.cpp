// Exporter settings from outside: any bytes are refused or give a container whose every atom can
// be wrapped, read, copied and rewritten, with the result still a valid container.
#include "moviemaking/export/atoms.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void visit(QTAtomContainer& container, const std::shared_ptr<Atom_WX>& atom)
{
    atom->value();
    atom->atom_data();
    for (UInt32 index = 0; auto child = atom->objectAtIndex(index); ++index)
        visit(container, child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto container = QTAtomContainer::fromBytes(data, size);
    if (!container)
        return 0;
    auto wrapper = AtomContainer_WX::withQTAtomContainer(&*container);
    for (UInt32 index = 0; auto atom = wrapper->objectAtIndex(index); ++index)
        visit(*container, atom);
    wrapper->print();
    wrapper->set_data_for_type({1, 2, 3}, "fast");
    if (!QTAtomContainer::fromBytes(container->bytes().data(), container->bytes().size()))
        std::abort();
    return 0;
}

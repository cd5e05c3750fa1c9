#pragma once
// A cap on what libxml2 and libxslt allocate in this process from now on:
// an allocation past it fails as if memory ran out, which the libraries
// report as an error. Meant for a process that ends after its one piece of
// work (the page's child process): the cap is never lifted.
#include <cstddef>

namespace torvask {

void CapXmlHeap(std::size_t bytes);
// Whether an allocation was refused since the cap was set.
bool XmlHeapCapReached();

}  // namespace torvask

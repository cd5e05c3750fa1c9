/*
 * With zoom on, a step uses up the current page's positions before crossing over: down from page
 * 3, position 28 leads to page 4, position 0. The ring's ends don't wrap.
 */
#include "receiver/explorer/page_navigation.h"

namespace pellwin {

std::optional<PageStep> PageUpStep(bool zoom, int page, int position) {
  if (zoom && position > 0) return PageStep{page, position - 1};
  if (page <= 0) return std::nullopt;
  return PageStep{page - 1, zoom ? kLastPosition : 0};
}

std::optional<PageStep> PageDownStep(bool zoom, int page, int position) {
  if (zoom && position < kLastPosition) return PageStep{page, position + 1};
  if (page >= kExplorerPages - 1) return std::nullopt;
  return PageStep{page + 1, zoom ? 0 : kLastPosition};
}

}  // namespace pellwin

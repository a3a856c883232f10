// What a path's attribute bits say.
#include "platform/platform.hpp"

PathAttributes attributes_of_bits(std::uint32_t bits) {
    constexpr std::uint32_t FETCHED_ELSEWHERE =
        FILE_ATTRIBUTE_BIT_OFFLINE | FILE_ATTRIBUTE_BIT_RECALL_ON_OPEN | FILE_ATTRIBUTE_BIT_RECALL_ON_DATA_ACCESS;
    return {(bits & FILE_ATTRIBUTE_BIT_DIRECTORY) != 0 ? PathKind::Folder : PathKind::File,
            (bits & FILE_ATTRIBUTE_BIT_REPARSE_POINT) != 0, (bits & FETCHED_ELSEWHERE) != 0};
}

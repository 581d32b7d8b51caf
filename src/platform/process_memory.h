#pragma once

namespace platform {

// Blocks of a megabyte or more (decoded pictures, their scaled copies) get mappings of their own,
// so that their memory goes back to the system when they are freed. Otherwise the allocator
// raises its mapping threshold past the first large picture freed, and later ones stay resident
// as free heap for good. Call once at start.
void mapLargeBlocksApart();

} // namespace platform

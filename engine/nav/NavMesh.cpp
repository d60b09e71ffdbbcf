/*
 * Holds one Detour tile and answers position and path queries on it. Baking and loading both
 * produce a tile, which Impl::adopt turns into a Detour mesh and query and swaps in only once both
 * are set up, so a failure leaves the earlier mesh in use. Queries that start from a bare point go
 * through locate to find its polygon; findPath and moveAlongSurface then work from polygons. A
 * polygon reference means something only in the mesh it came from, which is why a swap takes a new
 * generation number.
 */
#include "engine/nav/NavMesh.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/ContentError.h"
#include "engine/nav/detour/NavTileBake.h"

namespace engine {

namespace {

constexpr int kQueryNodes = 4096;
// Longest run of polygons findPath keeps: one of 600 is cut to its first 512, and the path then
// ends on the last of those.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr int kMaxVisited = 16;

// Saved bytes: this header, then the Detour tile as it lies in memory (so a
// saved mesh loads on the same kind of machine that baked it).
constexpr char kMagic[4] = {'P', 'H', 'N', 'M'};
constexpr std::uint32_t kVersion = 1;
// The size counts the tile alone: a tile of 1000 bytes is saved as 24 + 1000 = 1024 bytes, with
// 1000 in this field.
struct SavedHeader {
  char magic[4];
  std::uint32_t version;
  std::uint64_t size;
  std::uint64_t checksum;
};

// One counter serves all meshes, so a mesh moved into another's place shows a different number
// too. A mesh reads 0 before its first bake, load or clear.
std::atomic<unsigned> nextGeneration{1};

template <class T> using Owned = std::unique_ptr<T, void (*)(T*)>;

Vec3 toVec(const float* p) { return {p[0], p[1], p[2]}; }

std::uint64_t fnv1a(const unsigned char* p, size_t n) {
  std::uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Detour trusts the counts in a tile's header, so a load checks that they
// describe exactly the bytes that came with it.
size_t expectedTileSize(const dtMeshHeader& h) {
  // Each section is rounded up to 4 bytes, as Detour lays them out. A section left out of this sum
  // would make readSaved refuse good data.
  return size_t(dtAlign4(sizeof(dtMeshHeader))) + dtAlign4(sizeof(float) * 3 * h.vertCount) +
         dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount) +
         dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount) + dtAlign4(sizeof(float) * 3 * h.detailVertCount) +
         dtAlign4(4 * h.detailTriCount) + dtAlign4(sizeof(dtBVNode) * h.bvNodeCount) +
         dtAlign4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

[[noreturn]] void failLoad(const std::string& what) { throw ContentError("navmesh load: " + what); }

// The checks build on each other: the length is tested before the header is copied, the size
// before the checksum walks the body, and the checksum before the tile's own header is used.
NavTileData readSaved(std::span<const std::uint8_t> bytes) {
  SavedHeader h;
  if (bytes.size() < sizeof h) failLoad(fmt::format("{} bytes are too few for a navmesh", bytes.size()));
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) failLoad("the data is not a saved navmesh");
  if (h.version != kVersion) failLoad(fmt::format("version {} is not {}", h.version, kVersion));
  const std::uint8_t* body = bytes.data() + sizeof h;
  if (h.size != bytes.size() - sizeof h || h.size < sizeof(dtMeshHeader))
    failLoad(fmt::format("it says {} bytes but holds {}", h.size, bytes.size() - sizeof h));
  if (fnv1a(body, h.size) != h.checksum) failLoad("the checksum does not match (the data is damaged)");
  dtMeshHeader tile;
  std::memcpy(&tile, body, sizeof tile);
  if (tile.magic != DT_NAVMESH_MAGIC || tile.version != DT_NAVMESH_VERSION)
    failLoad("the tile is not one this build of Detour reads");
  if (expectedTileSize(tile) != h.size) failLoad("the tile's counts do not match its size");

  NavTileData data;
  // adopt gives this buffer to Detour with DT_TILE_FREE_DATA, and Detour releases it with dtFree,
  // so it has to come from dtAlloc.
  data.bytes.reset(static_cast<unsigned char*>(dtAlloc(static_cast<int>(h.size), DT_ALLOC_PERM)));
  data.size = static_cast<int>(h.size);
  std::memcpy(data.bytes.get(), body, h.size);
  return data;
}

}  // namespace

struct NavMesh::Impl {
  // Declared before the query, which points to it, so that the query is destroyed first.
  Owned<dtNavMesh> mesh{nullptr, dtFreeNavMesh};
  Owned<dtNavMeshQuery> query{nullptr, dtFreeNavMeshQuery};
  dtQueryFilter filter;
  int polygons = 0;
  unsigned generation = 0;

  Impl() { filter.setIncludeFlags(kNavWalkFlag); }

  // Takes over a tile; the mesh stays as it was if Detour refuses it.
  void adopt(NavTileData tile, const char* action) {
    Owned<dtNavMesh> m(dtAllocNavMesh(), dtFreeNavMesh);
    Owned<dtNavMeshQuery> q(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
    if (!m || !q) throw ContentError(fmt::format("navmesh {}: out of memory", action));
    if (dtStatusFailed(m->init(tile.bytes.get(), tile.size, DT_TILE_FREE_DATA)))
      throw ContentError(fmt::format("navmesh {}: Detour refused the tile", action));
    // The Detour mesh owns the bytes from here on, and keeping them in the tile as well would free
    // them twice. When init refuses, they are still the tile's to free.
    tile.bytes.release();
    if (dtStatusFailed(q->init(m.get(), kQueryNodes)))
      throw ContentError(fmt::format("navmesh {}: could not set up queries", action));
    // Detour's getTile is public only in its const form, hence the cast. A mesh set up from a
    // single tile holds it at index 0.
    polygons = static_cast<const dtNavMesh&>(*m).getTile(0)->header->polyCount;
    // The old query is freed before the old mesh it points to.
    query = std::move(q);
    mesh = std::move(m);
    generation = nextGeneration++;
  }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
  NavTileData tile = bakeNavTile(geometry, settings);
  // A mesh that was moved from has no Impl.
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->adopt(std::move(tile), "bake");
}

void NavMesh::clear() {
  impl_ = std::make_unique<Impl>();
  // The new number makes an agent look for its place again at its next update; it finds none and
  // stands still.
  impl_->generation = nextGeneration++;
}

bool NavMesh::baked() const { return impl_ && impl_->query; }
int NavMesh::polygonCount() const { return baked() ? impl_->polygons : 0; }
unsigned NavMesh::generation() const { return impl_ ? impl_->generation : 0; }

std::optional<Vec3> NavMesh::nearestPoint(Vec3 pos, float maxDistance) const {
  // Written this way round so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0)) return std::nullopt;
  auto found = locate(pos, Vec3(maxDistance));
  // The search box reaches past maxDistance at its corners: with 1, a point 0.9 away in both x and
  // z lies inside the box but is 1.27 away.
  if (!found || glm::distance(found->position, pos) > maxDistance) return std::nullopt;
  return found->position;
}

std::optional<NavPoint> NavMesh::locate(Vec3 pos, Vec3 halfExtents) const {
  if (!baked()) return std::nullopt;
  dtPolyRef ref = 0;
  float nearest[3];
  impl_->query->findNearestPoly(glm::value_ptr(pos), glm::value_ptr(halfExtents), &impl_->filter, &ref, nearest);
  // A reference of 0 means no polygon was found, and nearest then holds nothing to read.
  if (!ref) return std::nullopt;
  return NavPoint{toVec(nearest), ref};
}

std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
  auto start = locate(from, kPathEndExtents);
  auto end = locate(to, kPathEndExtents);
  if (!start || !end) return {};
  return findPath(*start, *end);
}

std::vector<Vec3> NavMesh::findPath(const NavPoint& from, const NavPoint& to) const {
  if (!baked()) return {};
  const dtNavMeshQuery& q = *impl_->query;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  // Finds the polygons to cross, not yet the corners. Running out of search nodes or of room in
  // polys still counts as success, with a run that stops short of the goal.
  dtStatus status = q.findPath(static_cast<dtPolyRef>(from.polygon), static_cast<dtPolyRef>(to.polygon),
                               glm::value_ptr(from.position), glm::value_ptr(to.position), &impl_->filter, polys,
                               &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return {};
  // A path that falls short ends at the point of its last polygon nearest
  // to the goal.
  Vec3 end = to.position;
  if (polys[count - 1] != to.polygon)
    q.closestPointOnPoly(polys[count - 1], glm::value_ptr(to.position), glm::value_ptr(end), nullptr);

  float corners[3 * kMaxCorners];
  int cornerCount = 0;
  // Pulls the route tight through those polygons, which leaves the start, the turning points and
  // the end.
  q.findStraightPath(glm::value_ptr(from.position), glm::value_ptr(end), polys, count, corners, nullptr, nullptr,
                     &cornerCount, kMaxCorners);
  std::vector<Vec3> path;
  for (int i = 0; i < cornerCount; ++i) path.push_back(toVec(corners + 3 * i));
  return path;
}

NavPoint NavMesh::moveAlongSurface(const NavPoint& from, Vec3 to) const {
  if (!baked()) return from;
  const dtNavMeshQuery& q = *impl_->query;
  Vec3 moved;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  dtStatus status = q.moveAlongSurface(static_cast<dtPolyRef>(from.polygon), glm::value_ptr(from.position),
                                       glm::value_ptr(to), &impl_->filter, glm::value_ptr(moved), visited,
                                       &visitedCount, kMaxVisited);
  // On failure the caller stays where it was, with a polygon that still fits its position.
  if (dtStatusFailed(status) || visitedCount == 0) return from;
  NavPoint result{moved, visited[visitedCount - 1]};
  // The slide keeps the height it started at; the surface gives the real one.
  q.closestPointOnPoly(visited[visitedCount - 1], glm::value_ptr(moved), glm::value_ptr(result.position), nullptr);
  return result;
}

std::vector<std::uint8_t> NavMesh::save() const {
  if (!baked()) return {};
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(*impl_->mesh).getTile(0);
  auto size = static_cast<size_t>(tile->dataSize);
  SavedHeader h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.size = size;
  h.checksum = fnv1a(tile->data, size);
  std::vector<std::uint8_t> out(sizeof h + size);
  std::memcpy(out.data(), &h, sizeof h);
  std::memcpy(out.data() + sizeof h, tile->data, size);
  return out;
}

void NavMesh::load(std::span<const std::uint8_t> bytes) {
  // Reads and checks everything before impl_ is touched, so bad bytes leave the mesh as it was.
  NavTileData tile = readSaved(bytes);
  if (!impl_) impl_ = std::make_unique<Impl>();
  impl_->adopt(std::move(tile), "load");
}

}  // namespace engine

/*
 * Turns world-space triangles into one block of Detour tile data. bakeNavTile() checks the input,
 * rasterizes the triangles into a voxel grid, filters and erodes the floor, splits it into
 * regions, traces their contours, builds polygons with height detail and hands these to Detour.
 * Each step reads what the one before it made, so the order is fixed. All steps share one
 * BakeContext, whose check() turns a failed step into a ContentError; the Recast objects sit in
 * owning pointers, so a throw at any step frees them.
 */
#include "engine/nav/detour/NavTileBake.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include "engine/core/ContentError.h"

namespace engine {

void NavTileData::Free::operator()(unsigned char* p) const { dtFree(p); }

namespace {

// Region sizes and edge lengths in world units, so that a finer grid does
// not change which islands are kept.
constexpr float kMinRegionArea = 0.64f;   // smaller islands are dropped
constexpr float kMergeRegionArea = 4.0f;  // smaller regions join a neighbour
// Outer contour edges longer than this are split, which avoids long thin polygons along walls.
constexpr float kMaxEdgeLength = 12.0f;
constexpr float kMaxSimplificationError = 1.3f;  // cells
// Detour's own limit (DT_VERTS_PER_POLYGON); with more, dtCreateNavMeshData refuses the mesh.
constexpr int kMaxVertsPerPoly = 6;
constexpr float kDetailSampleCells = 6;
// Larger grids would take more memory than any house deserves.
constexpr int kMaxGridSide = 4000;

// The deleter is a plain function pointer, so each Owned must be given the Recast free function
// that matches its alloc function.
template <class T> using Owned = std::unique_ptr<T, void (*)(T*)>;

[[noreturn]] void fail(const std::string& what) { throw ContentError("navmesh bake: " + what); }
[[noreturn]] void failNoFloor() { fail("no walkable floor is left (too small, too steep or covered)"); }

// Keeps Recast's last error so that a failed step can say why.
class BakeContext : public rcContext {
 public:
  // Passing true turns logging on; without it rcContext would not call doLog and failures would
  // carry no reason.
  BakeContext() : rcContext(true) {}
  bool logged() const { return !lastError_.empty(); }
  // Throws with the step's name and, if Recast logged an error, its text after a colon. Callers
  // pass `pointer && step(...)`, so a failed allocation ends here too and the null pointer is
  // never dereferenced.
  void check(bool ok, const char* step) const {
    if (!ok) fail(fmt::format("{} failed{}{}", step, lastError_.empty() ? "" : ": ", lastError_));
  }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError_.assign(msg, static_cast<size_t>(len));
  }

 private:
  std::string lastError_;
};

void validate(const NavGeometry& g) {
  if (g.empty()) fail("the geometry holds no triangles");
  // The later steps read three indices for each surface entry, so 12 triangles must come with
  // exactly 36 indices.
  if (g.indices.size() != 3 * g.surfaces.size())
    fail(fmt::format("{} indices for {} triangles (three per triangle)", g.indices.size(), g.surfaces.size()));
  // Must pass before normalY() looks vertices up by index. The message turns the index position
  // into a triangle: position 7 lies in triangle 2.
  for (size_t i = 0; i < g.indices.size(); ++i)
    if (g.indices[i] >= g.vertices.size())
      fail(fmt::format("triangle {} uses vertex {}, but there are {}", i / 3, g.indices[i], g.vertices.size()));
  for (size_t i = 0; i < g.vertices.size(); ++i) {
    Vec3 v = g.vertices[i];
    // One NaN or infinite coordinate would spoil the bounds, and with them the grid size worked
    // out in makeConfig().
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      fail(fmt::format("vertex {} is not a finite point", i));
  }
}

void validate(const NavBakeSettings& s) {
  auto positive = [](float v, const char* name) {
    // Written as !(v > 0) rather than v <= 0 so that NaN is refused too; the checks below are
    // negated for the same reason.
    if (!(v > 0)) fail(fmt::format("{} must be above 0, got {}", name, v));
  };
  positive(s.cellSize, "cell size");
  positive(s.cellHeight, "cell height");
  if (!(s.agentRadius >= 0)) fail(fmt::format("agent radius must not be negative, got {}", s.agentRadius));
  if (!(s.maxClimb >= 0)) fail(fmt::format("max climb must not be negative, got {}", s.maxClimb));
  // Recast needs a walkable height of at least 3 cells, and makeConfig() divides the agent height
  // by the cell height to get it.
  if (!(s.agentHeight >= 3 * s.cellHeight))
    fail(fmt::format("agent height {} must be at least three cell heights ({})", s.agentHeight, 3 * s.cellHeight));
  if (!(s.maxSlope >= 0 && s.maxSlope < 90))
    fail(fmt::format("max slope must lie in [0, 90) degrees, got {}", s.maxSlope));
}

rcConfig makeConfig(const NavBakeSettings& s, const std::vector<float>& verts) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.maxSlope;
  // Recast counts these three in cells. Height and radius round up and climb rounds down, so the
  // grid never grants more than the settings allow: with 0.3 cells both ways, height 2.0 gives 7,
  // climb 0.4 gives 1 and radius 0.5 gives 2.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(kMaxEdgeLength / c.cs);
  c.maxSimplificationError = kMaxSimplificationError;
  // Areas are in cells, hence the division by the square of the cell size: at 0.25 the minimum is
  // 0.64 / 0.0625 = 10.24, cut to 10, and the merge size is 64.
  c.minRegionArea = static_cast<int>(kMinRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = static_cast<int>(kMergeRegionArea / (c.cs * c.cs));
  c.maxVertsPerPoly = kMaxVertsPerPoly;
  // Unlike the sizes above, both detail values are in world units: at cell size 0.25 heights are
  // sampled every 1.5 units, and the surface may be off by one cell height.
  c.detailSampleDist = c.cs * kDetailSampleCells;
  c.detailSampleMaxError = c.ch;
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), c.bmin, c.bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
  // Checked before voxelize() allocates the grid. Its width runs along x and its height along z,
  // not upwards; at cell size 0.1 the limit is about 400 units a side.
  if (c.width > kMaxGridSide || c.height > kMaxGridSide)
    fail(fmt::format("{:.0f} x {:.0f} m is too large for cell size {} (at most {} cells a side)", c.bmax[0] - c.bmin[0],
                     c.bmax[2] - c.bmin[2], c.cs, kMaxGridSide));
  return c;
}

// The sign tells which way the triangle faces: (0,0,0), (0,0,1), (1,0,0) gives +1, facing up, and
// swapping the last two corners gives -1.
float normalY(const std::vector<Vec3>& v, const std::uint32_t* tri) {
  return glm::cross(v[tri[1]] - v[tri[0]], v[tri[2]] - v[tri[0]]).y;
}

// Recast treats a triangle as floor only when it winds with its normal up;
// callers may wind either way, so walkable triangles are turned face up.
std::vector<int> upwardTriangles(const NavGeometry& g) {
  // The geometry is const, so the turning is done in a copy; swapping two corners flips the normal
  // and keeps the triangle's place, so the surfaces still match by index.
  std::vector<int> tris(g.indices.begin(), g.indices.end());
  for (size_t t = 0; t < g.triangleCount(); ++t)
    if (g.surfaces[t] == NavSurface::Walkable && normalY(g.vertices, &g.indices[3 * t]) < 0)
      std::swap(tris[3 * t + 1], tris[3 * t + 2]);
  return tris;
}

// Walkable triangles that are flat enough become floor; obstacles never do.
std::vector<unsigned char> triangleAreas(rcContext& ctx, const NavGeometry& g, const rcConfig& c,
                                         const std::vector<float>& verts, const std::vector<int>& tris) {
  int nt = static_cast<int>(g.triangleCount());
  std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), nt,
                          areas.data());
  // Recast marks by slope alone, so a flat obstacle top has just been marked as floor. Clearing it
  // keeps the triangle in the heightfield, where it still blocks the space it fills.
  for (size_t t = 0; t < g.triangleCount(); ++t)
    if (g.surfaces[t] == NavSurface::Obstacle) areas[t] = RC_NULL_AREA;
  return areas;
}

// Older Recast releases (the web build's) rasterize without a result and
// only log a failure; the context is a template parameter so that only the
// branch for the release at hand is compiled.
template <class Context> bool rasterize(Context& ctx, const std::vector<float>& verts, const std::vector<int>& tris,
                                        const std::vector<unsigned char>& areas, rcHeightfield& solid, int climb) {
  auto call = [&] {
    return rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                                static_cast<int>(areas.size()), solid, climb);
  };
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    // This overload returns nothing, so an error kept by the context stands for failure. The error
    // is never reset, but a failed heightfield creation has already thrown by now.
    return !ctx.logged();
  } else {
    return call();
  }
}

Owned<rcCompactHeightfield> voxelize(BakeContext& ctx, const rcConfig& c, const std::vector<float>& verts,
                                     const std::vector<int>& tris, const std::vector<unsigned char>& areas) {
  Owned<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
  ctx.check(solid && rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch),
            "creating the heightfield");
  ctx.check(rasterize(ctx, verts, tris, areas, *solid, c.walkableClimb), "rasterizing the triangles");
  // This filter makes a span walkable when its top is within the climb of the walkable span below
  // it, so low steps can be walked over. It must run before the ledge filter, whose result it
  // would otherwise override.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
  ctx.check(chf && rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf),
            "compacting the heightfield");
  // Erosion comes before the distance field and the regions so that both are built from floor an
  // agent's centre can stand on, a radius away from walls and edges.
  ctx.check(rcErodeWalkableArea(&ctx, c.walkableRadius, *chf), "eroding by the agent radius");
  // rcBuildRegions grows its regions from this field, so it has to be there first.
  ctx.check(rcBuildDistanceField(&ctx, *chf), "building the distance field");
  ctx.check(rcBuildRegions(&ctx, *chf, 0, c.minRegionArea, c.mergeRegionArea), "building regions");
  return chf;
}

NavTileData toDetour(BakeContext& ctx, const rcConfig& c, const NavBakeSettings& s, rcPolyMesh& pm,
                     const rcPolyMeshDetail& dm) {
  // Small regions may have been dropped and the floor eroded away, so valid input can still end
  // with no polygons.
  if (pm.npolys == 0) failNoFloor();
  // Detour indexes vertices with 16 bits and 0xffff is reserved, so 65534 is the most that fits.
  // Testing here gives a clearer message than the failed build would.
  if (pm.nverts >= 0xffff) fail(fmt::format("{} vertices are too many for one mesh", pm.nverts));
  // Recast leaves the flags for the caller to fill; a polygon without kNavWalkFlag would be
  // skipped by the queries.
  for (int i = 0; i < pm.npolys; ++i)
    if (pm.areas[i] == RC_WALKABLE_AREA) pm.flags[i] = kNavWalkFlag;

  dtNavMeshCreateParams p{};
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyFlags = pm.flags;
  p.polyAreas = pm.areas;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = dm.meshes;
  p.detailVerts = dm.verts;
  p.detailVertsCount = dm.nverts;
  p.detailTris = dm.tris;
  p.detailTriCount = dm.ntris;
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  // These three are the settings in world units, not the rounded cell counts of the config.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.maxClimb;
  p.cs = c.cs;
  p.ch = c.ch;
  p.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  ctx.check(dtCreateNavMeshData(&p, &data, &size), "creating the Detour mesh data");
  NavTileData tile;
  // Detour copies the polygon arrays into its own block, so the Recast meshes may be freed once
  // this owns the data.
  tile.bytes.reset(data);
  tile.size = size;
  return tile;
}

}  // namespace

NavTileData bakeNavTile(const NavGeometry& g, const NavBakeSettings& s) {
  validate(g);
  validate(s);
  std::vector<float> verts;
  verts.reserve(3 * g.vertices.size());
  // Recast reads positions as one flat float array, x, y, z per vertex, so vertex i starts at 3 *
  // i and indices need no change.
  for (Vec3 v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});

  BakeContext ctx;
  rcConfig c = makeConfig(s, verts);
  std::vector<int> tris = upwardTriangles(g);
  std::vector<unsigned char> areas = triangleAreas(ctx, g, c, verts, tris);
  Owned<rcCompactHeightfield> chf = voxelize(ctx, c, verts, tris, areas);

  Owned<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
  ctx.check(contours && rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *contours),
            "tracing contours");
  // Regions can all be gone after erosion and filtering; stopping here names the cause.
  if (contours->nconts == 0) failNoFloor();
  Owned<rcPolyMesh> polys(rcAllocPolyMesh(), rcFreePolyMesh);
  ctx.check(polys && rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *polys), "building polygons");
  Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
  ctx.check(detail && rcBuildPolyMeshDetail(&ctx, *polys, *chf, c.detailSampleDist, c.detailSampleMaxError, *detail),
            "building the height detail");
  return toDetour(ctx, c, s, *polys, *detail);
}

}  // namespace engine

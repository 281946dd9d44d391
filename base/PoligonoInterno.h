#pragma once
// The crossing-number rule shared by the point-in-polygon tests of the map plane and of planar
// polygons in 3D, over any vertex layout: vertice(i, &u, &v) gives the two coordinates of vertex i.

// An edge counts when u lies in (min u, max u] of its ends and the edge at that u passes below the
// point (strictly when it runs towards growing u, below or level when it runs back); the point is
// inside when the count is odd. Vertical edges never count, so a point on one is counted on one
// side only.
template <class FVertice>
bool CruzaPoligono(int n, float u, float v, FVertice vertice) {
    bool dentro = false;
    float u1, v1, u2, v2;
    vertice(n - 1, &u1, &v1);
    for (int i = 0; i < n; i++, u1 = u2, v1 = v2) {
        vertice(i, &u2, &v2);
        float minU = u1 < u2 ? u1 : u2;
        float maxU = u1 < u2 ? u2 : u1;
        if (!(u > minU && u <= maxU)) {
            continue;
        }
        float vBorde = v1 + (u - u1) * (v2 - v1) / (u2 - u1);
        if (u1 <= u2 ? vBorde < v : vBorde <= v) {
            dentro = !dentro;
        }
    }
    return dentro;
}

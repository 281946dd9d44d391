// The renderers of skins: kind 4 (each vertex on one bone) and kind 2 (positions weighted between
// two bones), rebuilt on the CPU each draw.
#include "engine3d/models/BloqueoPool.h"
#include "engine3d/models/MallasModelo.h"

namespace {

TVector3 Transformado(const TMatriz4& matriz, float x, float y, float z) {
    TVector3 salida;
    CrearVector3(x, y, z).TransformarPunto(matriz, &salida);
    return salida;
}

// How the vertex colours are written: the skin's own, the skin's under another alpha, or one
// colour for all without texture coordinates.
enum class EColorPiel { Propio, Alfa, Unico };
// The default value means the skin's own colours. In Alfa mode only the top byte of valor counts;
// in Unico mode the whole word becomes the vertex colour.
struct TColorPiel {
    EColorPiel modo = EColorPiel::Propio;
    uint32_t valor = 0;
};

TVerticeTextura Vertice(const TVector3& p, const TVerticeHueso& v, const TColorPiel& color) {
    switch (color.modo) {
        case EColorPiel::Alfa:
            // Alpha comes from valor and the rest from the vertex: 0x80123456 over 0xFF336699
            // gives 0x80336699.
            return {p.x, p.y, p.z, (color.valor & 0xFF000000u) | (v.color & 0xFFFFFFu), v.u, v.v};
        case EColorPiel::Unico: return {p.x, p.y, p.z, color.valor, 0.0f, 0.0f};
        default: return {p.x, p.y, p.z, v.color, v.u, v.v};
    }
}

// The sub-mesh's vertices from salida on, in the colour asked.
TVerticeTextura* RellenarHuesos(const TSubmallaHuesos& submalla, const TMatriz4* matrices,
                                const TColorPiel& color, TVerticeTextura* salida) {
    // Vertices come out group by group, which is the order the sub-mesh's indices count in. The
    // caller provides room for all the groups and a matrix for each bone they name; the returned
    // end lets the next sub-mesh follow on directly.
    for (const TGrupoHueso& grupo : submalla.grupos) {
        const TMatriz4& matriz = matrices[grupo.hueso];
        for (const TVerticeHueso& v : grupo.vertices) {
            *salida++ = Vertice(Transformado(matriz, v.x, v.y, v.z), v, color);
        }
    }
    return salida;
}

// A sub-mesh's state, blended by the vertex alpha when the skin fades; the rest of its word kept.
TEstadoRender EstadoPiel(const TSubmallaHuesos& submalla, const TColorPiel& color) {
    TEstadoRender estado = submalla.estado;
    if (color.modo == EColorPiel::Alfa) {
        // The old blend bits go first, so that the alpha blend replaces the sub-mesh's own mode
        // instead of being combined with it.
        estado.flags = (estado.flags & ~kEstadosMezcla) | kEstadoAlfa;
    }
    return estado;
}

// The skin's scratch: positions and normals moved by their bones.
TVector3 posicionesPiel[kMaxPosicionesPonderadas];
TVector3 normalesPiel[kMaxPosicionesPonderadas];

// Fills the scratch arrays that every weighted skin shares, so the results must be read before
// another skin is moved. Each list has to fit in kMaxPosicionesPonderadas entries.
void MoverPiel(const TMallaPonderada& malla, const TMatriz4* matrices) {
    for (size_t i = 0; i < malla.posiciones.size(); i++) {
        const TPosicionPonderada& p = malla.posiciones[i];
        const TVector3 a = Transformado(matrices[p.huesoA], p.x, p.y, p.z);
        // With no second bone the weight is not used at all, and the position follows bone A
        // rigidly.
        if (p.huesoB < 0) {
            posicionesPiel[i] = a;
            continue;
        }
        const TVector3 b = Transformado(matrices[p.huesoB], p.x, p.y, p.z);
        // The weight is bone A's share and bone B takes the remainder: with peso 0.75, x of 4
        // under A and 8 under B gives 3 + 2 = 5.
        posicionesPiel[i] = CrearVector3(p.peso * a.x + (1.0f - p.peso) * b.x,
                                         p.peso * a.y + (1.0f - p.peso) * b.y,
                                         p.peso * a.z + (1.0f - p.peso) * b.z);
    }
    // Normals follow a single bone, without blending, and go through the direction transform
    // instead of the point one.
    for (size_t i = 0; i < malla.normales.size(); i++) {
        const TNormalPonderada& n = malla.normales[i];
        CrearVector3(n.x, n.y, n.z).TransformarDireccion(matrices[n.hueso], &normalesPiel[i]);
    }
}


// Every sub-mesh that passes the filter, from the skin's vertices in one buffer.
int32_t DibujarTodas(CRenderContext* ctx, const TMallaHuesos& malla, uint32_t filtro,
                     const TMatriz4* matrices, const TColorPiel& color) {
    CBloqueoPool bloqueo(ctx, kFormatoXyzColorTex, uint32_t(malla.numVertices));
    if (!bloqueo.Bloqueado()) {
        return 1;
    }
    TVerticeTextura* salida = bloqueo.Vertices<TVerticeTextura>();
    // Sub-meshes the filter will reject are written too, so the offsets counted in the drawing
    // loop below match the buffer.
    for (const TSubmallaHuesos& submalla : malla.submallas) {
        salida = RellenarHuesos(submalla, matrices, color, salida);
    }
    // The buffer has to be unlocked before drawing; a null result means there is nothing to draw
    // from.
    plat::GfxVertexBuffer* buffer = bloqueo.Desbloquear();
    if (buffer == nullptr) {
        return 1;
    }
    uint32_t primero = 0;
    for (const TSubmallaHuesos& submalla : malla.submallas) {
        // The test reads the stored flags, not the faded state, so an opaque sub-mesh stays in the
        // opaque pass while the skin fades.
        if (PasaFiltro(filtro, submalla.estado.flags)) {
            DibujarIndices(ctx, EstadoPiel(submalla, color), *buffer, primero,
                           uint32_t(submalla.numVertices), submalla.indices);
        }
        // Advances for skipped sub-meshes as well. With 10, 20 and 30 vertices they start at 0, 10
        // and 30, whether or not the second is drawn. This needs numVertices to equal the sum of
        // the sub-mesh's groups.
        primero += uint32_t(submalla.numVertices);
    }
    return 0;
}

}  // namespace

int32_t TMallaHuesos::Dibujar(CRenderContext* ctx, uint32_t filtro, const TMatriz4* matrices) {
    return DibujarTodas(ctx, *this, filtro, matrices, {});
}

int32_t TMallaHuesos::DibujarTransparente(CRenderContext* ctx, uint32_t filtro,
                                          const TMatriz4* matrices, uint32_t alfa) {
    return DibujarTodas(ctx, *this, filtro, matrices, {EColorPiel::Alfa, alfa});
}

int32_t TMallaHuesos::DibujarSubmalla(CRenderContext* ctx, const TMatriz4* matrices,
                                      int32_t submalla) {
    return DibujarUna(ctx, matrices, submalla, nullptr);
}

int32_t TMallaHuesos::DibujarSubmallaColor(CRenderContext* ctx, const TMatriz4* matrices,
                                           int32_t submalla, uint32_t color) {
    return DibujarUna(ctx, matrices, submalla, &color);
}

int32_t TMallaHuesos::RellenarSubmalla(const TMatriz4* matrices, int32_t indice,
                                       TVerticeTextura* salida) const {
    if (indice < 0 || indice >= int32_t(submallas.size())) {
        return 0;
    }
    // The distance between the end of the writing and its start is the number of vertices written.
    return int32_t(RellenarHuesos(submallas[size_t(indice)], matrices, {}, salida) - salida);
}

int32_t TMallaHuesos::DibujarUna(CRenderContext* ctx, const TMatriz4* matrices, int32_t indice,
                                 const uint32_t* color) {
    if (indice < 0 || indice >= int32_t(submallas.size())) {
        // A sub-mesh the skin lacks counts as success, and the pool is not touched for it.
        return 0;
    }
    const TSubmallaHuesos& submalla = submallas[size_t(indice)];
    // Room is taken for the whole skin, although only one sub-mesh is written, at the start of the
    // buffer. That is why the draw below begins at vertex 0.
    CBloqueoPool bloqueo(ctx, kFormatoXyzColorTex, uint32_t(numVertices));
    if (!bloqueo.Bloqueado()) {
        return 1;
    }
    // A null colour pointer selects the skin's own colours. A given colour changes the vertices
    // only: the sub-mesh's state is used as it stands, without the fade blend.
    const TColorPiel colorPiel =
        color ? TColorPiel{EColorPiel::Unico, *color} : TColorPiel{};
    RellenarHuesos(submalla, matrices, colorPiel, bloqueo.Vertices<TVerticeTextura>());
    plat::GfxVertexBuffer* buffer = bloqueo.Desbloquear();
    if (buffer == nullptr) {
        return 1;
    }
    DibujarIndices(ctx, submalla.estado, *buffer, 0, uint32_t(submalla.numVertices),
                   submalla.indices);
    return 0;
}

int32_t TMallaPonderada::Dibujar(CRenderContext* ctx, const TMatriz4* matrices) {
    MoverPiel(*this, matrices);
    CBloqueoPool bloqueo(ctx, kFormatoModelo, uint32_t(vertices.size()));
    if (!bloqueo.Bloqueado()) {
        return 1;
    }
    TVerticeModelo* salida = bloqueo.Vertices<TVerticeModelo>();
    for (const TVerticePonderado& v : vertices) {
        // Vertices refer to positions and normals by index, so one shared by several vertices is
        // transformed just once.
        const TVector3& p = posicionesPiel[v.posicion];
        const TVector3& n = normalesPiel[v.normal];
        *salida++ = TVerticeModelo{p.x, p.y, p.z, n.x, n.y, n.z, v.color, v.u, v.v};
    }
    plat::GfxVertexBuffer* buffer = bloqueo.Desbloquear();
    if (buffer == nullptr) {
        return 1;
    }
    CRenderDevice* renderDevice = ctx->DarRenderDevice();
    // The bone matrices already brought the positions into world space, so a world matrix left on
    // the device would move them a second time.
    renderDevice->QuitarMatrizMundo();
    renderDevice->PonerModoCull(kCullAntihorario);
    (void)renderDevice->PonerZBuffer(true);
    plat::GfxDevice* dispositivo = renderDevice->DarDispositivo();
    (void)dispositivo->SetRenderState(plat::rs::ZWriteEnable, 1);
    (void)dispositivo->SetRenderState(plat::rs::ZFunc, plat::kCmpLessEqual);
    for (const TSubmallaPonderada& submalla : submallas) {
        // All sub-meshes index the same full vertex list, so each draw covers the whole range from
        // vertex 0.
        DibujarIndices(ctx, submalla.estado, *buffer, 0, uint32_t(vertices.size()),
                       submalla.indices, false);
    }
    return 0;
}

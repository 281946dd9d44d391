// The scenery's object passes: the frame's texture batches, fixed objects, objects with memory,
// objects outside the grid and tinted silhouettes, each drawn in its place of Render.
#include <algorithm>

#include "engine3d/atmosphere/Viento.h"
#include "engine3d/models/BloqueoPool.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/models/DespachoMallas.h"
#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EmpujeCerca.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/scenery/ObjetoGraficoConMemoria.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "platform/GfxTypes.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"

namespace {

// Ground overlays go out in blocks of this many indices and vertices.
constexpr uint32_t kIndicesSuperpuestos = 3000;
constexpr uint32_t kVerticesSuperpuestos = 3000;
// The state the dynamic pass starts from, and the tinted silhouettes' flat state.
constexpr uint32_t kEstadoSinTextura = 0x21;
// Shadow kinds from this one up are structure shapes.
constexpr int32_t kPrimeraSombraEstructura = 128;

// The cast holds because CargarEntradaMapa files only models whose object 0 exists and is a
// kMallaEstatica.
TMallaEstatica& MallaEstatico(const TLote& lote) {
    return *static_cast<TMallaEstatica*>(lote.estatico->modelo->DarRegistroObjeto(0));
}

// A placed mesh takes the terrain's new light when the terrain relit this frame.
void Reiluminar(const CTerrenoVisual* terreno, TMallaFija& malla) {
    // The light has one value per half cell and one more on each axis: a terrain of 64 by 64 gives
    // 129 * 129 = 16641 values.
    if (terreno && terreno->DarPeticionIluminar()) {
        const TMallaTerreno& suelo = terreno->DarMalla();
        (void)malla.Iluminar(suelo.brillos, size_t(2 * suelo.ancho + 1) * size_t(2 * suelo.alto + 1));
    }
}

// The cast is unchecked: the caller must first have matched TipoObjeto with TMalla. The reference
// is to the mesh the object shows now.
template <class TMalla>
TMalla& MallaObjeto(const TLote& lote) {
    return *static_cast<TMalla*>(lote.objeto->DarInstancia().DarObjetoMostrado()->malla.get());
}

int32_t TipoObjeto(const TLote& lote) { return lote.objeto->DarInstancia().DarTipoObjeto(); }

// A tinted object is drawn as a silhouette in its own pass.
bool Tintado(const TLote& lote) { return (lote.objeto->DarColor() >> 24) != 0; }

// The skin sub-mesh the batch draws; null when it is no skin's, or names a sub-mesh it lacks.
TSubmallaHuesos* SubmallaPiel(const TLote& lote) {
    if (TipoObjeto(lote) != kMallaHuesos) {
        return nullptr;
    }
    auto& malla = MallaObjeto<TMallaHuesos>(lote);
    return lote.grupo >= 0 && size_t(lote.grupo) < malla.submallas.size()
               ? &malla.submallas[size_t(lote.grupo)]
               : nullptr;
}

// Two groups can share one draw call only when both textures and the flags agree.
bool MismoEstado(const TEstadoRender& a, const TEstadoRender& b) {
    return a.textura0 == b.textura0 && a.textura1 == b.textura1 && a.flags == b.flags;
}

// The batched group draws with the object's texture slot of that group.
template <class TSub>
void PonerHueco(std::vector<TSub>& submallas, const TLote& lote) {
    // The texture is written into the mesh's own state and stays there after the draw, so it is
    // set again for each batch just before its state is used.
    submallas[size_t(lote.grupo)].estado.textura0 =
        lote.objeto->DarInstancia().DarTexturaHueco(lote.grupo);
}

// The overlay vertices and indices of one block, drawn as one indexed list.
class CBloqueSuperpuestos {
public:
    explicit CBloqueSuperpuestos(CRenderContext* contexto)
        : dispositivo(contexto->DarRenderDevice()) {}
    // What is still held when the block goes out of scope is drawn here; after a failed Abrir
    // there is no buffer and nothing happens.
    ~CBloqueSuperpuestos() { Dibujar(); }
    // A copy would unlock and draw the same buffer a second time.
    CBloqueSuperpuestos(const CBloqueSuperpuestos&) = delete;
    CBloqueSuperpuestos& operator=(const CBloqueSuperpuestos&) = delete;

    // False when no room can be locked.
    bool Abrir() {
        void* datos = nullptr;
        // The lock is for a whole block whatever the first group needs, so Anyadir can append up
        // to the limit without asking for more room.
        if (dispositivo->BloquearVertices(kFormatoXyzColorTex, kVerticesSuperpuestos, &datos,
                                          &buffer) != 0) {
            buffer = nullptr;
            return false;
        }
        vertices = static_cast<TVerticeTextura*>(datos);
        return true;
    }
    // The group's vertices placed by the matrix; false when it could not be added.
    bool Anyadir(const TSubmallaEstatica& grupo, const TMatriz4& matriz) {
        const uint32_t nv = uint32_t(grupo.enMemoria.size());
        const uint32_t ni = uint32_t(grupo.indices.size());
        // A group too big even for an empty block is left out, yet counts as handled, so the rest
        // of the chain goes on.
        if (nv > kVerticesSuperpuestos || ni > kIndicesSuperpuestos) {
            return true;
        }
        // A full block is drawn and a new one locked before the group is added: with 2900 vertices
        // held, a group of 200 would make 3100, over 3000, so it starts the next block at vertex
        // 0. Dibujar must come first, as it unlocks the old buffer that Abrir replaces.
        if ((numVertices + nv > kVerticesSuperpuestos || indices.size() + ni > kIndicesSuperpuestos) &&
            !(Dibujar() && Abrir())) {
            return false;
        }
        // The state is set after any flush, or the groups already held would be drawn with the new
        // group's state. A block is drawn with the state set last, so its groups need to share
        // one.
        dispositivo->PonerEstado(grupo.estado);
        for (uint16_t i : grupo.indices) {
            // Indices are shifted past the vertices already held: with 120 in the block, a group's
            // index 5 becomes 125. This must come before the loop below, which moves numVertices
            // on.
            indices.push_back(uint16_t(i + numVertices));
        }
        for (const TVerticeTextura& v : grupo.enMemoria) {
            TVector3 p;
            CrearVector3(v.x, v.y, v.z).TransformarPunto(matriz, &p);
            // Vertices are stored already placed in the world, which lets groups with different
            // matrices share one draw call. It relies on the world matrix having been taken off by
            // DibujarSuperpuestos.
            vertices[numVertices++] = TVerticeTextura{p.x, p.y, p.z, v.color, v.u, v.v};
        }
        return true;
    }
    // Unlocks and draws what the block holds; false when nothing was locked.
    bool Dibujar() {
        if (buffer == nullptr) {
            return false;
        }
        plat::GfxVertexBuffer* salida = nullptr;
        plat::GfxDevice* gfx = dispositivo->DarDispositivo();
        // The unlock stands first in the condition so that it runs for an empty block too; only
        // the draw depends on there being indices.
        if (dispositivo->DesbloquearVertices(buffer, &salida) == 0 && salida && gfx &&
            !indices.empty()) {
            (void)gfx->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *salida, 0,
                                              numVertices, indices.data(),
                                              uint32_t(indices.size()), 0);
            SumarPoligonosFrame(uint32_t(indices.size()) / 3);
        }
        // Everything goes back to empty, so that the next Abrir starts at vertex 0 and a second
        // Dibujar finds nothing to unlock.
        buffer = nullptr;
        numVertices = 0;
        indices.clear();
        return true;
    }

private:
    CRenderDevice* dispositivo;
    CBufferVertices* buffer = nullptr;
    TVerticeTextura* vertices = nullptr;
    uint32_t numVertices = 0;
    std::vector<uint16_t> indices;
};

// Greater depth first: the farthest blended groups are drawn before the nearer ones.
bool MasLejos(const TLote* a, const TLote* b) { return a->claveProfundidad > b->claveProfundidad; }

}  // namespace

// --- static batches ---

void CEscenarioVisual::DibujarSuperpuestos(CRenderContext* contexto) {
    if (lotes.DarNumHuecos(kLotesSuperpuestos) == 0 && sombrasEstructuras.empty()) {
        return;
    }
    CRenderDevice* dispositivo = DarRenderDevice();
    plat::GfxDevice* gfx = dispositivo->DarDispositivo();
    dispositivo->QuitarMatrizMundo();
    // The push lasts until the end of the method and so covers the structure shadows as well as
    // the overlays.
    CEmpujeCerca empuje(contexto, kEmpujeSuperpuestos);
    (void)gfx->SetRenderState(plat::rs::ZWriteEnable, 0);
    // One failed lock ends the overlays of all remaining slots, but the structure shadows and the
    // restoring of depth writes below still happen.
    bool bloqueado = true;
    for (int32_t h = 0; bloqueado && h < lotes.DarNumHuecos(kLotesSuperpuestos); h++) {
        // Each slot has its own block, whose destructor draws the remainder before the next slot
        // sets its state.
        CBloqueSuperpuestos bloque(contexto);
        bloqueado = bloque.Abrir();
        for (TLote* l = lotes.DarHueco(kLotesSuperpuestos, h); bloqueado && l; l = l->siguiente) {
            bloqueado = bloque.Anyadir(MallaEstatico(*l).submallas[size_t(l->grupo)], l->matriz);
        }
    }
    if (!sombrasEstructuras.empty()) {
        DibujarSombrasEstructuras(contexto, sombrasEstructuras);
    }
    (void)gfx->SetRenderState(plat::rs::ZWriteEnable, 1);
}

void CEscenarioVisual::DibujarEstaticosOpacos(CRenderContext* contexto) {
    for (int32_t h = 0; h < lotes.DarNumHuecos(kLotesOpacos); h++) {
        for (TLote* l = lotes.DarHueco(kLotesOpacos, h); l; l = l->siguiente) {
            // Each batch carries its own matrix, and the groups stay in the mesh's space, unlike
            // the overlays, which are placed vertex by vertex.
            DarRenderDevice()->PonerMatrizMundo(l->matriz);
            MallaEstatico(*l).DibujarSubmalla(contexto, l->oculto != 0, l->grupo);
        }
    }
}

void CEscenarioVisual::DibujarEstaticosMezclados(CRenderContext* contexto) {
    std::vector<TLote*> orden;
    for (int32_t h = 0; h < lotes.DarNumHuecos(kLotesMezclados); h++) {
        orden.clear();
        for (TLote* l = lotes.DarHueco(kLotesMezclados, h);
             l && orden.size() < size_t(kNumLotes); l = l->siguiente) {
            orden.push_back(l);
        }
        // Sorting is done within a slot, not across slots: depths 10, 40 and 25 are drawn as 40,
        // 25, 10. Being stable, it keeps equal depths in chain order, so they do not swap from
        // frame to frame while the chain stays the same.
        std::stable_sort(orden.begin(), orden.end(), MasLejos);
        for (TLote* l : orden) {
            DarRenderDevice()->PonerMatrizMundo(l->matriz);
            MallaEstatico(*l).DibujarSubmalla(contexto, l->oculto != 0, l->grupo);
        }
    }
}

// --- moving objects ---

void CEscenarioVisual::DibujarLoteDinamico(CRenderContext* contexto, TLote* lote) {
    CInstanciaModelo& instancia = lote->objeto->DarInstancia();
    CRenderDevice* dispositivo = DarRenderDevice();
    // Only groups below kHuecosTextura have a texture slot on the object; higher ones keep the
    // texture of their mesh.
    const bool conHueco = lote->grupo < kHuecosTextura;
    switch (TipoObjeto(*lote)) {
        case kMallaEstatica: {
            auto& malla = MallaObjeto<TMallaEstatica>(*lote);
            if (malla.submallas.size() < 4) {
                PonerHueco(malla.submallas, *lote);
            }
            dispositivo->PonerMatrizMundo(lote->matriz);
            malla.DibujarSubmalla(contexto, false, lote->grupo);
            break;
        }
        case kMallaAnimada: {
            auto& malla = MallaObjeto<TMallaAnimada>(*lote);
            if (conHueco) {
                PonerHueco(malla.submallas, *lote);
            }
            dispositivo->PonerMatrizMundo(lote->matriz);
            DibujarSubmallaAnimada(instancia, malla, contexto, lote->grupo, nullptr, false);
            break;
        }
        case kMallaHuesos: {
            auto& malla = MallaObjeto<TMallaHuesos>(*lote);
            if (conHueco) {
                PonerHueco(malla.submallas, *lote);
            }
            // The bone matrices are worked out before DarMatrices hands them over. They already
            // take the vertices into the world, so the world matrix must be off or the skin would
            // be moved twice.
            MatricesHuesos(instancia);
            dispositivo->QuitarMatrizMundo();
            malla.DibujarSubmalla(contexto, instancia.DarMatrices(), lote->grupo);
            break;
        }
        default: break;
    }
}

void CEscenarioVisual::DibujarDinamicosOpacos(CRenderContext* contexto) {
    if (lotes.DarNumHuecos(kLotesDinamicos) == 0) {
        return;
    }
    TEstadoRender inicial;
    inicial.flags = kEstadoSinTextura;
    DarRenderDevice()->PonerEstado(inicial);
    for (int32_t h = 0; h < lotes.DarNumHuecos(kLotesDinamicos); h++) {
        TLote* l = lotes.DarHueco(kLotesDinamicos, h);
        while (l) {
            // The tint is tested before the mesh kind so that tinted skins also wait for
            // DibujarTintados. The queue holds pointers, so the batches must stay where they are
            // until that pass has run.
            if (Tintado(*l)) {
                tintados.push_back(l);
                l = l->siguiente;
            } else if (SubmallaPiel(*l)) {
                // The call returns the first batch it did not take, or null at the chain's end. It
                // always takes the batch it is given, so this loop moves on.
                l = DibujarPieles(contexto, l);
            } else {
                DibujarLoteDinamico(contexto, l);
                l = l->siguiente;
            }
        }
    }
}

// A call costs the renderer far more than the few vertices of a soldier's skin, so the skins that
// follow each other in a texture's chain are moved by their bones into one buffer and drawn as
// one list, their triangles in the chain's order. Tinted batches on the way wait for their pass.
TLote* CEscenarioVisual::DibujarPieles(CRenderContext* contexto, TLote* primero) {
    pieles.clear();
    TEstadoRender estado;
    uint32_t vertices = 0;
    TLote* l = primero;
    for (; l; l = l->siguiente) {
        if (Tintado(*l)) {
            tintados.push_back(l);
            continue;
        }
        TSubmallaHuesos* submalla = SubmallaPiel(*l);
        if (!submalla) {
            // The chain stops at a batch that is no skin, which is returned untaken for
            // DibujarDinamicosOpacos to draw.
            break;
        }
        if (l->grupo < kHuecosTextura) {
            // The object's texture goes in before the comparison below, because textura0 is part
            // of what must match.
            PonerHueco(MallaObjeto<TMallaHuesos>(*l).submallas, *l);
        }
        const auto n = uint32_t(submalla->numVertices);
        // The first skin is taken without a test, as there is no state yet to compare. If the
        // pool's buffer held 1000 vertices, skins of 400, 400 and 300 would stop at the third,
        // since 1100 is too many; it then starts the next run.
        if (!pieles.empty() && (!MismoEstado(submalla->estado, estado) ||
                                vertices + n > VerticesPorBufferPool(kFormatoXyzColorTex))) {
            break;
        }
        estado = submalla->estado;
        pieles.push_back(l);
        vertices += n;
    }
    DarRenderDevice()->QuitarMatrizMundo();
    CBloqueoPool bloqueo(contexto, kFormatoXyzColorTex, vertices);
    // Without a lock the gathered skins are not drawn this time, but the rest of the chain is
    // still handed back.
    if (!bloqueo.Bloqueado()) {
        return l;
    }
    auto* salida = bloqueo.Vertices<TVerticeTextura>();
    indicesPieles.clear();
    uint32_t escritos = 0;
    for (TLote* piel : pieles) {
        CInstanciaModelo& instancia = piel->objeto->DarInstancia();
        MatricesHuesos(instancia);
        const TMallaHuesos& malla = MallaObjeto<TMallaHuesos>(*piel);
        // Each skin is written right behind the one before, and the count returned moves the write
        // position on for the next.
        const int32_t n = malla.RellenarSubmalla(instancia.DarMatrices(), piel->grupo,
                                                 salida + escritos);
        for (const uint16_t indice : malla.submallas[size_t(piel->grupo)].indices) {
            // The shift is the number of vertices written before this skin: after a first skin of
            // 400, index 7 of the second becomes 407.
            indicesPieles.push_back(uint16_t(escritos + indice));
        }
        escritos += uint32_t(n);
    }
    // The buffer is unlocked before it is drawn, and a null one skips the draw. All the skins go
    // out with the one state they share.
    if (plat::GfxVertexBuffer* buffer = bloqueo.Desbloquear()) {
        DibujarIndices(contexto, estado, *buffer, 0, escritos, indicesPieles);
    }
    return l;
}

void CEscenarioVisual::DibujarFueraDeRejilla(CRenderContext* contexto) {
    for (CObjetoGrafico* objeto : fueraRejilla) {
        (void)DibujarInstancia(&objeto->DarInstancia(), contexto, 0);
    }
}

void CEscenarioVisual::DibujarTintados(CRenderContext* contexto) {
    if (tintados.empty() && sombrasTintados.empty()) {
        return;
    }
    CEmpujeCerca empuje(contexto, kEmpujeTintados);
    // The shadows go first so that the silhouettes are drawn over them.
    if (!sombrasTintados.empty()) {
        DibujarSombrasBlob(contexto, sombrasTintados);
    }
    TEstadoRender plano;
    plano.flags = kEstadoSinTextura;
    for (TLote* l : tintados) {
        CInstanciaModelo& instancia = l->objeto->DarInstancia();
        const uint32_t color = l->objeto->DarColor();
        const int32_t tipo = TipoObjeto(*l);
        if (tipo == kMallaAnimada) {
            auto& malla = MallaObjeto<TMallaAnimada>(*l);
            TSubmalla& s = malla.submallas[size_t(l->grupo)];
            // The state belongs to the mesh, so the flat one is lent for a single draw and the old
            // one put back; otherwise the group would keep the flat flags and lose its textures in
            // later draws.
            const TEstadoRender guardado = s.estado;
            s.estado = plano;
            // The last argument is true for a tint whose top byte is below full: 0x80 gives true,
            // 0xFF gives false. A top byte of 0 does not get here, as Tintado keeps it out of the
            // queue.
            DibujarSubmallaAnimada(instancia, malla, contexto, l->grupo, &color,
                                   (color >> 24) < 0xFF);
            s.estado = guardado;
        } else if (tipo == kMallaHuesos) {
            auto& malla = MallaObjeto<TMallaHuesos>(*l);
            TSubmalla& s = malla.submallas[size_t(l->grupo)];
            const TEstadoRender guardado = s.estado;
            s.estado = plano;
            MatricesHuesos(instancia);
            DarRenderDevice()->QuitarMatrizMundo();
            malla.DibujarSubmallaColor(contexto, instancia.DarMatrices(), l->grupo, color);
            s.estado = guardado;
        }
    }
}

// --- fixed objects ---

// A kind-2 object is placed in the world when its transform is first set or changes.
void CEscenarioVisual::ColocarFijo(CObjetoGrafico* objeto) {
    if (objeto->DarTransformacionCambiada()) {
        (void)objeto->DarModelo()->ColocarObjetosFijos(terreno.get(),
                                                       objeto->DarInstancia().DarTransformacion());
        objeto->LimpiarTransformacionCambiada();
    }
}

void CEscenarioVisual::DibujarFijos(CRenderContext* contexto) {
    CRenderDevice* dispositivo = DarRenderDevice();
    dispositivo->QuitarMatrizMundo();
    for (CObjetoGrafico* objeto : objetos.DarFijos()) {
        // Placing comes first because the sway and the sphere test below read the placement kept
        // in the mesh.
        ColocarFijo(objeto);
        const TObjetoModelo* mostrado = objeto->DarInstancia().DarObjetoMostrado();
        if (!mostrado || mostrado->tipo != kMallaFija) {
            continue;
        }
        auto& malla = *static_cast<TMallaFija*>(mostrado->malla.get());
        if (objeto->DarBalanceo() > 0.0f && balanceoActivo && viento) {
            // The world-placed vertices sway about the object's own origin.
            TMatriz4 inversa, balanceo, parcial, mundo;
            // The product undoes the placement, sways, and places again. For an unturned object at
            // x = 100, a vertex at x = 103 goes back to 3, sways about 0 and is then moved out by
            // 100; swaying the world position directly would swing it about the map's origin.
            malla.colocacion.InvertirRigida(&inversa);
            balanceo.DesdeTransformacion(viento->DarBalanceo(
                objeto->DarInstancia().DarTransformacion().posicion, objeto->DarBalanceo()));
            inversa.Multiplicar(balanceo, &parcial);
            parcial.Multiplicar(malla.colocacion, &mundo);
            dispositivo->PonerMatrizMundo(mundo);
        } else {
            // A swaying object earlier in the list leaves its matrix set, and this mesh, already
            // in world space, would be moved by it.
            dispositivo->QuitarMatrizMundo();
        }
        if (contexto->TestEsfera(malla.centroColocado, malla.radio) == kVisibleFuera) {
            continue;
        }
        Reiluminar(terreno.get(), malla);
        (void)malla.Dibujar(contexto);
    }
}

// --- objects with memory ---

void CEscenarioVisual::DibujarConMemoria(CRenderContext* contexto,
                                         CObjetoGraficoConMemoria* objeto, bool* iluminacion) {
    // What is drawn is the object that DarMostrado gives, while whether it is hidden is asked of
    // the live one.
    CObjetoGrafico* mostrado = objeto->DarMostrado();
    const bool oculto = EstaOculto(objeto->DarVivo());
    const TObjetoModelo* malla = mostrado->DarInstancia().DarObjetoMostrado();
    if (mostrado->IsVisible() && malla && malla->malla) {
        plat::GfxDevice* gfx = DarRenderDevice()->DarDispositivo();
        bool dibujado = false;
        if (malla->tipo == kMallaFija) {
            auto& fija = *static_cast<TMallaFija*>(malla->malla.get());
            dibujado = contexto->TestEsfera(fija.centroColocado, fija.radio) != kVisibleFuera;
            if (dibujado) {
                Reiluminar(terreno.get(), fija);
                DarRenderDevice()->QuitarMatrizMundo();
                // Fixed meshes are drawn with lighting off, hidden or not. The flag mirrors the
                // device's state, so the call is made only when an earlier object left lighting
                // on.
                if (*iluminacion) {
                    (void)gfx->SetRenderState(plat::rs::Lighting, 0);
                    *iluminacion = false;
                }
                (void)fija.Dibujar(contexto);
            }
        } else {
            // Unseen objects are lit by the half-grey ambient alone, which darkens them.
            if (*iluminacion != oculto) {
                (void)gfx->SetRenderState(plat::rs::Lighting, oculto ? 1 : 0);
                *iluminacion = oculto;
            }
            dibujado = DibujarInstancia(&mostrado->DarInstancia(), contexto, 0) != kDibujoNo;
        }
        // Only what was really drawn is marked and may queue a shadow; a fixed mesh outside the
        // view does neither.
        if (dibujado) {
            objeto->MarcarDibujado();
            // Kind -1 casts no shadow. Otherwise the live object's kind picks the queue: 127 goes
            // with the blobs, 128 with the structures.
            if (mostrado->DarTipoSombra() != -1) {
                (objeto->DarVivo()->DarTipoSombra() < kPrimeraSombraEstructura ? sombrasBlob
                                                                               : sombrasEstructuras)
                    .push_back(mostrado);
            }
        }
    }
    // This runs for hidden, invisible and culled objects too, and comes after the last use of
    // mostrado.
    objeto->Actualizar(oculto);
}

void CEscenarioVisual::DibujarObjetosConMemoria(CRenderContext* contexto) {
    // The pass expects lighting to be off when it starts. For objects drawn by DibujarInstancia
    // that are hidden, hidden and seen in turn, it is switched on once, left alone, then switched
    // off.
    bool iluminacion = false;
    for (auto& [id, objeto] : objetosConMemoria) {
        DibujarConMemoria(contexto, objeto.get(), &iluminacion);
    }
    // If the last object drawn was a hidden one, lighting is still on and would affect whatever is
    // drawn next.
    if (iluminacion) {
        (void)DarRenderDevice()->DarDispositivo()->SetRenderState(plat::rs::Lighting, 0);
    }
}

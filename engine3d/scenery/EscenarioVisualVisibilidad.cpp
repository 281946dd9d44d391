// The scenery's per-frame collection: moving objects filed into the object grid, the grid cells
// the view reaches walked, and what is in view queued by texture with its shadow.
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Plano.h"
#include "engine3d/atmosphere/Viento.h"
#include "engine3d/models/DespachoMallas.h"
#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"
#include "world/AlturasTerreno.h"

namespace {

// Depth of the quadtree descent over the grid before whole rectangles are collected.
constexpr int32_t kProfundidadRejilla = 6;
// The footprint's corners move this many grid cells outwards so that tall objects near its
// edges are not lost.
constexpr float kMargenHuella = 3.0f;
// Footprint points are kept this many cells around the grid, so a view towards the horizon does
// not walk rows without end.
constexpr float kLimiteHuella = 64.0f;
// Shadow kinds from this one up are structure shapes.
constexpr int32_t kPrimeraSombraEstructura = 128;

// Tests the mesh's bounding sphere. The radius is used as it is, so the matrix is expected to
// place and turn without scaling.
bool EnVista(CRenderContext* contexto, const TMallaModelo& malla, const TMatriz4& matriz) {
    TVector3 centro;
    malla.centro.TransformarPunto(matriz, &centro);
    return contexto->TestEsfera(centro, malla.radio) != kVisibleFuera;
}

// The static pass of a rigid group's flag word.
int32_t PasadaEstatica(uint32_t flags) {
    // Opaque wins when both flags are set.
    if (flags & kEstadoOpaco) {
        return kLotesOpacos;
    }
    return (flags & kEstadoEnMemoria) ? kLotesSuperpuestos : kLotesMezclados;
}

// One edge of the footprint, walked row by row over its two segments.
struct TAristaHuella {
    // Start, middle and end of the edge, in grid cells. tramo is the segment in use, 0 or 1, and
    // -1 before Iniciar; filas counts the rows left in it.
    const TVector3* puntos[3] = {};
    int32_t tramo = -1;
    int32_t filas = 0;
    float x = 0.0f;
    float paso = 0.0f;

    void Iniciar(int32_t nuevo) {
        tramo = nuevo;
        const TVector3& a = *puntos[tramo];
        const TVector3& b = *puntos[tramo + 1];
        // Whole rows only: from (4, 2) to (10, 5.7) gives 3 rows, with x moving 2 cells per row. A
        // segment shorter than a row gets no rows, and the test below avoids dividing by zero.
        filas = int32_t(b.z - a.z);
        x = a.x;
        paso = filas > 0 ? (b.x - a.x) / float(filas) : 0.0f;
    }
    // False once the second segment is used up.
    bool Preparar() {
        // Loops because a segment may have no rows at all: a flat first one is skipped at once,
        // and a flat second one ends the edge.
        while (filas <= 0) {
            if (tramo == 1) {
                return false;
            }
            Iniciar(1);
        }
        return true;
    }
    void Avanzar() {
        x += paso;
        filas--;
    }
};

// The corner moved outwards along the sum of its two edges' directions.
TVector3 Empujar(const TVector3& p, const TVector3& a, const TVector3& b) {
    // With p at the origin and its neighbours at (-1, 1) and (1, 1) in x and z, the two directions
    // add up to one pointing along -z, and the corner moves to (0, -3).
    const TVector3 desdeA = p.Restar(a).Normalizado(0.000001f);
    const TVector3 desdeB = p.Restar(b).Normalizado(0.000001f);
    return p.Sumar(desdeA.Sumar(desdeB).Normalizado(0.000001f).Escalar(kMargenHuella));
}

}  // namespace

// --- filing ---

void CEscenarioVisual::ReubicarObjetos() {
    for (CObjetoGrafico* objeto : objetos.DarDinamicos()) {
        // Objects that have not moved stay linked in the cell they already have, so a still object
        // costs just this test.
        if (!objeto->DarTransformacionCambiada()) {
            continue;
        }
        // The object leaves its old list before it is linked into the new one, since it carries a
        // single set of list links.
        objeto->QuitarDeLista();
        const TVector3& p = objeto->DarInstancia().DarTransformacion().posicion;
        // A negative cell value wraps to a huge unsigned number and falls off the grid. Signed
        // division would round -3 / 4 to 0 and file the object in the first column.
        const uint32_t columna = uint32_t(TruncarCelda(p.x)) / uint32_t(rejilla.anchoCelda);
        const uint32_t fila = uint32_t(TruncarCelda(p.z)) / uint32_t(rejilla.fondoCelda);
        if (TCeldaRejilla* celda = rejilla.Celda(columna, fila)) {
            objeto->Enlazar(&celda->dinamicos, nullptr);
        } else {
            // The grid walks do not read this list, so an object off the grid is not queued by
            // them.
            fueraRejilla.push_back(objeto);
        }
        objeto->LimpiarTransformacionCambiada();
    }
}

// --- walking the grid ---

void CEscenarioVisual::RecogerCelda(TCeldaRejilla& celda, CRenderContext* contexto) {
    for (CObjetoGrafico* o = celda.dinamicos.primero; o != nullptr; o = o->DarSiguiente()) {
        if (o->IsVisible()) {
            EncolarObjeto(o, contexto);
        }
    }
    for (TObjetoEstatico* estatico : celda.estaticos) {
        // A static object can be listed in several cells. The frame stamp lets it through once,
        // and it is set before the view test so that a rejected object is not tested again either.
        // This relies on marco changing between collections.
        if (estatico->marco != marco) {
            estatico->marco = marco;
            EncolarEstatico(estatico, contexto);
        }
    }
}

void CEscenarioVisual::RecorrerRejilla(CRenderContext* contexto) {
    if (!terreno || rejilla.celdas.empty()) {
        return;
    }
    // Starts with the whole grid, at depth 0 and with no parent result (-1).
    RecorrerCuadro(contexto, 0, 0, int32_t(rejilla.columnas), int32_t(rejilla.filas), 0, -1);
}

void CEscenarioVisual::RecorrerCuadro(CRenderContext* contexto, int32_t x0, int32_t z0,
                                      int32_t x1, int32_t z1, int32_t profundidad,
                                      int32_t padre) {
    // The heights of the terrain bound each box from below and above; without them the boxes are
    // flat at 0.
    const float minimo = alturas ? alturas->DarMinH() : 0.0f;
    const float maximo = alturas ? alturas->DarMaxH() : 0.0f;
    for (;;) {
        profundidad++;
        const TVector3 a = CrearVector3(float(x0 * rejilla.anchoCelda), minimo,
                                        float(z0 * rejilla.fondoCelda));
        const TVector3 b = CrearVector3(float(x1 * rejilla.anchoCelda), maximo,
                                        float(z1 * rejilla.fondoCelda));
        // The parent's result is handed down to its quadrants' tests. -1 drops the rectangle, and
        // 0 collects all its cells with no further box tests; other values split it.
        const int32_t resultado = contexto->TestCajaPlanos(a, b, padre);
        if (resultado == -1) {
            return;
        }
        // The root counts as depth 1, so a rectangle is split at most six times: a grid 64 cells
        // wide comes down to single cells.
        if (resultado == 0 || profundidad > kProfundidadRejilla) {
            for (int32_t z = z0; z < z1; z++) {
                for (int32_t x = x0; x < x1; x++) {
                    RecogerCelda(*rejilla.Celda(uint32_t(x), uint32_t(z)), contexto);
                }
            }
            return;
        }
        // A side one cell long gives xm = x0, so the left quadrants are empty and collect nothing,
        // while the last quadrant keeps the cell. Odd sizes leave the larger half there too.
        const int32_t xm = x0 + (x1 - x0) / 2;
        const int32_t zm = z0 + (z1 - z0) / 2;
        RecorrerCuadro(contexto, x0, z0, xm, zm, profundidad, resultado);
        RecorrerCuadro(contexto, xm, z0, x1, zm, profundidad, resultado);
        RecorrerCuadro(contexto, x0, zm, xm, z1, profundidad, resultado);
        // The fourth quadrant continues in this loop instead of recursing.
        x0 = xm;
        z0 = zm;
        padre = resultado;
    }
}

void CEscenarioVisual::RecogerFila(int32_t fila, float izquierda, float derecha,
                                   CRenderContext* contexto) {
    // The footprint may reach up to 64 rows outside the grid, and those rows hold nothing.
    if (fila < 0 || uint32_t(fila) >= rejilla.filas) {
        return;
    }
    // Rounds outwards so that partly covered cells count: 2.3 to 5.1 takes columns 2 to 5.
    const int32_t desde = int32_t(std::floor(izquierda));
    const int32_t hasta = int32_t(std::ceil(derecha));
    for (int32_t x = std::max(desde, 0); x < std::min(hasta, int32_t(rejilla.columnas)); x++) {
        RecogerCelda(*rejilla.Celda(uint32_t(x), uint32_t(fila)), contexto);
    }
}

void CEscenarioVisual::RecorrerHuella(CRenderContext* contexto) {
    CVista* vista = contexto->DarVista();
    if (!vista || rejilla.celdas.empty()) {
        return;
    }
    CRenderDevice* dispositivo = DarRenderDevice();
    // Remembered here and put back at the end. A return added in between would leave the depth
    // buffer off.
    const bool conZ = (dispositivo->DarBitsEstado() & kBitZBuffer) != 0;
    (void)dispositivo->PonerZBuffer(false);
    TVector3 camara;
    // The view's origin taken through the inverse view matrix is the camera's position in the
    // world.
    CrearVector3(0, 0, 0).TransformarPunto(vista->DarVistaInversa(), &camara);
    TVector3 esquinas[4];
    vista->DarEsquinasLejanas(esquinas);
    const TPlano suelo{CrearVector3(0.0f, 1.0f, 0.0f), 0.0f};
    TVector3 p[4];
    for (int i = 0; i < 4; i++) {
        const TVector3 direccion = esquinas[i].Restar(camara).Normalizado(0.000001f);
        // Preset to the far corner, so there is a usable point for a ray that does not meet the
        // ground. The ground here is the plane y = 0, not the terrain's own heights.
        TVector3 corte = esquinas[i];
        (void)suelo.IntersectarRecta(camara, direccion, &corte);
        p[i] = CrearVector3(corte.x / float(rejilla.anchoCelda), 0.0f,
                            corte.z / float(rejilla.fondoCelda));
    }
    // Sorting by z puts the first and last rows at the ends, and the swap then puts the left one
    // of the middle points in p[1]. The two edges below depend on this order.
    std::sort(p, p + 4, [](const TVector3& a, const TVector3& b) { return a.z < b.z; });
    if (p[2].x < p[1].x) {
        std::swap(p[1], p[2]);
    }
    // T, L, B, R round the quadrilateral.
    const TVector3 t = Empujar(p[0], p[1], p[2]);
    const TVector3 l = Empujar(p[1], p[0], p[3]);
    const TVector3 r = Empujar(p[2], p[0], p[3]);
    const TVector3 b = Empujar(p[3], p[1], p[2]);
    TVector3 q[4] = {t, l, r, b};
    for (TVector3& punto : q) {
        punto.x = std::clamp(punto.x, -kLimiteHuella, float(rejilla.columnas) + kLimiteHuella);
        punto.z = std::clamp(punto.z, -kLimiteHuella, float(rejilla.filas) + kLimiteHuella);
    }
    // Both edges start at q[0] and end at q[3], one through the left corner and the other through
    // the right.
    TAristaHuella izquierda{{&q[0], &q[1], &q[3]}};
    TAristaHuella derecha{{&q[0], &q[2], &q[3]}};
    izquierda.Iniciar(0);
    derecha.Iniciar(0);
    // The edges advance in step with the row number, each changing segment at its own middle
    // corner. The walk ends as soon as either runs out of rows.
    for (int32_t fila = int32_t(q[0].z); izquierda.Preparar() && derecha.Preparar(); fila++) {
        RecogerFila(fila, izquierda.x, derecha.x, contexto);
        izquierda.Avanzar();
        derecha.Avanzar();
    }
    (void)dispositivo->PonerZBuffer(conZ);
}

// --- queueing ---

void CEscenarioVisual::EncolarSombra(CObjetoGrafico* objeto, bool tintado) {
    if (objeto->DarTipoSombra() == -1) {
        return;
    }
    // Tinted objects go to their own list whatever their shadow kind, so DibujarSombras does not
    // draw their shadows.
    if (tintado) {
        sombrasTintados.push_back(objeto);
    } else if (objeto->DarTipoSombra() < kPrimeraSombraEstructura) {
        sombrasBlob.push_back(objeto);
    } else {
        sombrasEstructuras.push_back(objeto);
    }
}

void CEscenarioVisual::EncolarGrupos(CObjetoGrafico* objeto, const TObjetoModelo& mostrado,
                                     const TMatriz4& matriz) {
    const CInstanciaModelo& instancia = objeto->DarInstancia();
    const int32_t n = objeto->DarModelo()->DarNumSubmallas(objeto->DarObjeto());
    for (int32_t grupo = 0; grupo < n; grupo++) {
        const TSubmalla* s = objeto->DarModelo()->DarSubmalla(objeto->DarObjeto(), grupo);
        // Sub-meshes past the object's slots keep their own textures.
        const bool conHueco = mostrado.tipo == kMallaAnimada && grupo < kHuecosTextura;
        // Animated meshes take the texture from the instance's slot, so two objects sharing a
        // model can look different.
        const int32_t textura = conHueco ? instancia.DarIndiceHueco(grupo) : s->indiceTextura;
        // A null lot means the group was not queued, and it is skipped.
        if (TLote* lote = lotes.Encolar(kLotesDinamicos, textura, marco)) {
            lote->grupo = grupo;
            lote->objeto = objeto;
            lote->matriz = matriz;
        }
    }
}

void CEscenarioVisual::EncolarObjeto(CObjetoGrafico* objeto, CRenderContext* contexto) {
    CInstanciaModelo& instancia = objeto->DarInstancia();
    const TObjetoModelo* mostrado = instancia.DarObjetoMostrado();
    if (!mostrado || !mostrado->malla) {
        return;
    }
    TMatriz4 matriz;
    if (mostrado->tipo == kMallaEstatica) {
        matriz = MatrizDe(TransformacionRigida(
            instancia, *static_cast<const TMallaEstatica*>(mostrado->malla.get())));
    } else if (mostrado->tipo == kMallaAnimada || mostrado->tipo == kMallaHuesos) {
        matriz = MatrizDe(instancia.DarTransformacion());
    } else {
        return;
    }
    // The view test comes before the drawn flag and the shadow, so an object out of view leaves
    // its flag untouched and casts no shadow.
    if (!EnVista(contexto, *mostrado->malla, matriz)) {
        return;
    }
    // The owner's drawn flag only ever goes to 1.
    if (const uint8_t* referencia = objeto->DarReferenciaDibujo()) {
        *const_cast<uint8_t*>(referencia) = 1;
    }
    // The top byte of the colour is the tint's strength: 0x80FF0000 counts as tinted, 0x00FF0000
    // does not. Static meshes are never tinted.
    const bool tintado = mostrado->tipo != kMallaEstatica && (objeto->DarColor() >> 24) != 0;
    EncolarSombra(objeto, tintado);
    EncolarGrupos(objeto, *mostrado, matriz);
}

void CEscenarioVisual::EncolarEstatico(TObjetoEstatico* estatico, CRenderContext* contexto) {
    // The cast is unchecked: object 0 of a static object's model has to be a static mesh.
    const auto* malla = static_cast<const TMallaEstatica*>(estatico->modelo->DarRegistroObjeto(0));
    TMatriz4 matriz = estatico->matriz;
    // A swaying object's matrix is rebuilt from its position and orientation with the wind's
    // rotation added, so the mesh's bone has to be composed in again. The others use the stored
    // matrix.
    if (estatico->balanceo > 0.0f && balanceoActivo && viento) {
        const TTransformacion balanceo = viento->DarBalanceo(estatico->posicion, estatico->balanceo);
        TTransformacion t = ComponerTransformacion({balanceo.orientacion, estatico->posicion},
                                                   {estatico->orientacion, TVector3{}});
        if (malla->indiceHueso >= 0 && malla->indiceHueso < estatico->modelo->DarNumHuesos()) {
            const THueso& nodo = estatico->modelo->DarHueso(malla->indiceHueso);
            t = ComponerTransformacion(t, {nodo.rotacion, nodo.posicion});
        }
        matriz = MatrizDe(t);
    }
    if (!EnVista(contexto, *malla, matriz)) {
        return;
    }
    // Hidden objects are still queued, with this mark on their lots.
    const int32_t oculto =
        terreno && CeldasOcultas(estatico->celdaX, estatico->celdaZ, estatico->celdasAncho,
                                 estatico->celdasFondo)
            ? 1
            : 0;
    for (int32_t grupo = 0; grupo < int32_t(malla->submallas.size()); grupo++) {
        const TSubmallaEstatica& s = malla->submallas[size_t(grupo)];
        const bool superpuesto = (s.estado.flags & kEstadoEnMemoria) != 0;
        // Leaves out groups with no vertices or with texture index -2, and overlay groups on
        // objects flagged to go without them.
        if (s.numVertices == 0 || s.indiceTextura == -2 ||
            (superpuesto && (estatico->flags & kEstaticoSinSombra))) {
            continue;
        }
        if (TLote* lote = lotes.Encolar(PasadaEstatica(s.estado.flags), s.indiceTextura, marco)) {
            lote->grupo = grupo;
            lote->estatico = estatico;
            lote->matriz = matriz;
            lote->claveProfundidad = estatico->claveProfundidad;
            lote->oculto = oculto;
        }
    }
}

// --- the fog of war ---

bool CEscenarioVisual::CeldasOcultas(int32_t x, int32_t z, int32_t ancho, int32_t fondo) const {
    if (!terreno) {
        return false;
    }
    const int32_t columnas = terreno->DarColumnas();
    const int32_t filas = terreno->DarFilas();
    // The rectangle is cut to the terrain, and one seen cell is enough to answer false. A
    // rectangle wholly outside has no cells to look at and counts as hidden.
    for (int32_t f = std::max(z, 0); f < std::min(z + fondo, filas); f++) {
        for (int32_t c = std::max(x, 0); c < std::min(x + ancho, columnas); c++) {
            if (terreno->DarCelda(c, f).flags & kCeldaTerrenoVista) {
                return false;
            }
        }
    }
    return true;
}

// Rows from one above the rectangle to one below it, so an object seen across its edge counts.
bool CEscenarioVisual::EstaOculto(const CObjetoGrafico* objeto) const {
    if (!terreno) {
        return false;
    }
    int32_t x = 0, z = 0, ancho = 0, fondo = 0;
    objeto->DarCeldas(&x, &z, &ancho, &fondo);
    // An object at row 10 with a depth of 3 is tested over rows 9 to 13; the columns are not
    // widened.
    return CeldasOcultas(x, z - 1, ancho, fondo + 2);
}

// --- the frame's collection ---

void CEscenarioVisual::Recoger(CRenderContext* contexto, int32_t flags) {
    // The queues still hold pointers from the last collection, so they are emptied before anything
    // is added.
    lotes.Vaciar();
    sombrasBlob.clear();
    sombrasEstructuras.clear();
    sombrasTintados.clear();
    tintados.clear();
    // Must come before the walk, so that moved objects are found in the cell they now stand in.
    ReubicarObjetos();
    // The full-map flag selects the quadtree over the grid, otherwise the view's footprint is
    // walked. Without a terrain RecorrerRejilla returns at once and the queues stay empty.
    if ((flags & kRenderMapaCompleto) != 0 || !terreno) {
        RecorrerRejilla(contexto);
    } else {
        RecorrerHuella(contexto);
    }
}

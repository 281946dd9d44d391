/*
 * Works out where things stand on the map at two scales: coarse grid cells that list the static
 * records near them, and the exact map cells under each object. For a static record both come from
 * Anyadir, the first from the mesh's bounding sphere and the second from its vertices, which are
 * cached per model because many records can share one. Iniciar must size the grid before records
 * are added, and Exportar must run before End empties it. Graphic objects skip the grid and the
 * cache: CalcularCeldasObjeto reads their shown mesh again at each call and stores the result in
 * the object.
 */
#include "engine3d/scenery/RejillaObjetosEstaticos.h"

#include <algorithm>
#include <cmath>

#include "base/Transformacion.h"
#include "engine3d/models/InstanciaModelo.h"
#include "engine3d/models/Modelo.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/ServiciosRestauracion.h"
#include "render/draw/RenderContext.h"

namespace {

constexpr uint32_t kColorCirculo = 0xFF0000FFu;
constexpr uint32_t kColorLineas = 0xFFFFFFFFu;
// A fraction of a cell at least this large counts as one more covered cell.
constexpr float kFraccionCelda = 0.000001f;

// A power of two, so the float holds it exactly, and small enough that sums and differences of
// truncated cells stay well inside an int32.
constexpr float kLimiteCelda = 1048576.0f;

// The x-z box of points; the running bounds start far outside any map.
struct TCajaSuelo {
    // Minimum and maximum start crossed over, so the first point added sets all four sides. A box
    // that got no point stays inverted, which is why callers track whether any vertex was found.
    float minX = 100000.0f, minZ = 100000.0f;
    float maxX = -100000.0f, maxZ = -100000.0f;

    void Anyadir(const TVector3& p) {
        minX = std::min(minX, p.x);
        minZ = std::min(minZ, p.z);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
    }
};

// The in-map part of `cuenta` cells from `primera` along an axis of `tope` cells: the first one
// (-1 when none) and how many.
void Recortar(int32_t primera, int32_t cuenta, int32_t tope, int32_t* salidaPrimera,
              int32_t* salidaCuenta) {
    // Clipping moves both ends, so the count shrinks with the start: 5 cells from -2 on an axis of
    // 100 become 3 cells from 0. With a tope of 0 the result is -1 and 0.
    const int32_t desde = std::max(primera, 0);
    const int32_t hasta = std::min(primera + cuenta, tope);
    *salidaPrimera = hasta > desde ? desde : -1;
    *salidaCuenta = hasta > desde ? hasta - desde : 0;
}

// Whole cells spanned by a length, a fraction past the last whole one counting as one more.
int32_t CeldasCubiertas(float largo) {
    // A length of 2.5 gives 3 cells and one of exactly 2 gives 2; the small threshold keeps a tiny
    // rounding remainder from adding a cell.
    const int32_t enteras = TruncarCelda(largo);
    return largo - float(enteras) >= kFraccionCelda ? enteras + 1 : enteras;
}

// The instance's transform composed with the rest transform of the mesh's bone.
TTransformacion TransformacionHueso(const CModelo& modelo, int32_t hueso,
                                    const TTransformacion& instancia) {
    // A mesh without a valid bone is placed by the instance alone.
    if (hueso < 0 || hueso >= modelo.DarNumHuesos()) {
        return instancia;
    }
    const THueso& h = modelo.DarHueso(hueso);
    return ComponerTransformacion(instancia, {h.rotacion, h.posicion});
}

// Any kind other than kMallaEstatica is read as a fixed mesh, so callers must pass only those two
// kinds, with a mesh present.
int32_t HuesoMalla(const TObjetoModelo& objeto) {
    if (objeto.tipo == kMallaEstatica) {
        return static_cast<const TMallaEstatica*>(objeto.malla.get())->indiceHueso;
    }
    return static_cast<const TMallaFija*>(objeto.malla.get())->indiceHueso;
}

// The box of a rigid or fixed mesh's vertices placed at its bone; false for none.
bool CajaRigida(CObjetoGrafico* objeto, const TObjetoModelo& mostrado, TCajaSuelo* caja) {
    // The vertices are in model space and belong to the mesh now shown, so the bone is taken from
    // that same mesh.
    const std::vector<TVerticeModelo> vertices = DarVerticesObjeto(objeto);
    const TMatriz4 m = MatrizDe(TransformacionHueso(*objeto->DarModelo(), HuesoMalla(mostrado),
                                                  objeto->DarInstancia().DarTransformacion()));
    for (const TVerticeModelo& v : vertices) {
        TVector3 p;
        CrearVector3(v.x, v.y, v.z).TransformarPunto(m, &p);
        caja->Anyadir(p);
    }
    return !vertices.empty();
}

// Each skin vertex in its bone's rest frame placed by the instance.
bool CajaHuesos(CObjetoGrafico* objeto, const TMallaHuesos& malla, TCajaSuelo* caja) {
    const CModelo& modelo = *objeto->DarModelo();
    const TTransformacion& instancia = objeto->DarInstancia().DarTransformacion();
    bool alguno = false;
    for (const TSubmallaHuesos& s : malla.submallas) {
        for (const TGrupoHueso& grupo : s.grupos) {
            // One matrix serves a whole group, since its vertices all hang from the same bone. The
            // rest pose is used, so the covered cells do not depend on the animation frame.
            const TMatriz4 m = MatrizDe(TransformacionHueso(modelo, grupo.hueso, instancia));
            for (const TVerticeHueso& v : grupo.vertices) {
                TVector3 p;
                CrearVector3(v.x, v.y, v.z).TransformarPunto(m, &p);
                caja->Anyadir(p);
                alguno = true;
            }
        }
    }
    return alguno;
}

}  // namespace

int32_t TruncarCelda(float valor) {
    // The negated comparison also catches NaN, which fails every comparison and so ends at the
    // lower limit. Clamping comes before the cast because converting a float outside the int range
    // is undefined. Truncation is towards zero, so -0.5 gives cell 0.
    if (!(valor > -kLimiteCelda)) {
        return -int32_t(kLimiteCelda);
    }
    return valor < kLimiteCelda ? int32_t(valor) : int32_t(kLimiteCelda);
}

// --- the builder ---

int32_t CRejillaObjetosEstaticos::Init(CEscenarioVisual* escenario) {
    End();
    // Without a terrain the map has 0 x 0 cells: the records are still added, but they enter no
    // grid cell and their covered cells become -1 with count 0.
    const CTerrenoVisual* terreno = escenario ? escenario->DarTerrenoVisual() : nullptr;
    Iniciar(terreno ? terreno->DarColumnas() : 0, terreno ? terreno->DarFilas() : 0);
    for (int32_t i = 0; escenario && i < escenario->DarNumObjetosEstaticos(); i++) {
        Anyadir(escenario->DarObjetoEstatico(i));
    }
    return 0;
}

void CRejillaObjetosEstaticos::Iniciar(int32_t nuevasColumnas, int32_t nuevasFilas) {
    End();
    columnasMapa = std::max(nuevasColumnas, 0);
    filasMapa = std::max(nuevasFilas, 0);
    // Rounded up so that a partial cell at the edge still exists: 101 map columns give (101 + 4) /
    // 5 = 21 grid columns.
    columnas = uint32_t((columnasMapa + kLadoCeldaRejilla - 1) / kLadoCeldaRejilla);
    filas = uint32_t((filasMapa + kLadoCeldaRejilla - 1) / kLadoCeldaRejilla);
    celdas.resize(size_t(columnas) * filas);
    iniciado = true;
}

void CRejillaObjetosEstaticos::End() {
    celdas.clear();
    cache.clear();
    columnas = filas = 0;
    iniciado = false;
}

const std::vector<TVerticeModelo>* CRejillaObjetosEstaticos::BuscarVertices(CModelo* modelo) {
    // Entries are held by pointer, so a vertex list returned earlier stays valid while the cache
    // grows; End frees them all.
    for (const auto& entrada : cache) {
        if (entrada->modelo == modelo) {
            return &entrada->vertices;
        }
    }
    if (modelo == nullptr || modelo->DarTipoObjeto(0) != kMallaEstatica) {
        return nullptr;
    }
    auto entrada = std::make_unique<TVerticesModelo>();
    entrada->modelo = modelo;
    std::vector<TVerticeModelo> leidos;
    for (int32_t s = 0; s < modelo->DarNumSubmallas(0); s++) {
        // Sub-meshes flagged kEstadoEnMemoria are left out. If that leaves no vertices nothing is
        // cached, and Anyadir falls back to the sphere.
        if ((modelo->DarEstadoSubmalla(0, s) & kEstadoEnMemoria) == 0) {
            (void)modelo->LeerVertices(0, s, &leidos);
            entrada->vertices.insert(entrada->vertices.end(), leidos.begin(), leidos.end());
        }
    }
    if (entrada->vertices.empty()) {
        return nullptr;
    }
    cache.push_back(std::move(entrada));
    return &cache.back()->vertices;
}

void CRejillaObjetosEstaticos::Anyadir(TObjetoEstatico* objeto) {
    // The record needs a model with an object 0. Its centre goes through the record's matrix,
    // while the radius is used as it stands.
    const TMallaModelo* malla = objeto->modelo->DarRegistroObjeto(0);
    TVector3 c;
    malla->centro.TransformarPunto(objeto->matriz, &c);
    const float r = malla->radio;
    const float x0 = c.x - r;
    const float z0 = c.z - r;
    // The count is the last grid row minus the first, plus one. A centre at z 12 with radius 4
    // spans 8 to 16: the first row is 8 / 5 = 1, the last 16 / 5 = 3, so rows 1, 2 and 3 are
    // visited. The columns work the same way.
    const int32_t fila0 = TruncarCelda(z0) / kLadoCeldaRejilla;
    const int32_t numFilas = TruncarCelda((z0 + 2 * r) / kLadoCeldaRejilla) -
                             TruncarCelda(z0 / kLadoCeldaRejilla) + 1;
    const int32_t columna0 = TruncarCelda(x0) / kLadoCeldaRejilla;
    const int32_t numColumnas = TruncarCelda((x0 + 2 * r) / kLadoCeldaRejilla) -
                                TruncarCelda(x0 / kLadoCeldaRejilla) + 1;
    // Only the grid's own cells are walked.
    for (int32_t f = std::max(fila0, 0); f < std::min(fila0 + numFilas, int32_t(filas)); f++) {
        for (int32_t k = std::max(columna0, 0);
             k < std::min(columna0 + numColumnas, int32_t(columnas)); k++) {
            if (f >= 0 && k >= 0 && uint32_t(f) < filas && uint32_t(k) < columnas) {
                // A record reaching several cells is listed in each of them. The cells keep its
                // address, so the record must stay in place as long as they are used.
                celdas[size_t(f) * columnas + size_t(k)].push_back(objeto);
            }
        }
    }
    TCajaSuelo caja;
    if (const std::vector<TVerticeModelo>* vertices = BuscarVertices(objeto->modelo)) {
        for (const TVerticeModelo& v : *vertices) {
            TVector3 p;
            CrearVector3(v.x, v.y, v.z).TransformarPunto(objeto->matriz, &p);
            caja.Anyadir(p);
        }
    } else {
        // Two opposite corners of the square round the sphere are enough for the box; the height
        // plays no part in it.
        caja.Anyadir(CrearVector3(x0, 0.0f, z0));
        caja.Anyadir(CrearVector3(x0 + 2 * r, 0.0f, z0 + 2 * r));
    }
    // Both end cells count: a box from x 3.2 to 5.1 covers cells 3, 4 and 5. Recortar then drops
    // whatever lies outside the map.
    const int32_t primeraColumna = TruncarCelda(caja.minX);
    const int32_t primeraFila = TruncarCelda(caja.minZ);
    Recortar(primeraColumna, TruncarCelda(caja.maxX) - primeraColumna + 1, columnasMapa,
             &objeto->celdaX, &objeto->celdasAncho);
    Recortar(primeraFila, TruncarCelda(caja.maxZ) - primeraFila + 1, filasMapa, &objeto->celdaZ,
             &objeto->celdasFondo);
    AvanzarPantallaCarga();
}

void CRejillaObjetosEstaticos::Exportar(TRejillaObjetos* salida) const {
    salida->anchoCelda = kLadoCeldaRejilla;
    salida->fondoCelda = kLadoCeldaRejilla;
    salida->columnas = columnas;
    salida->filas = filas;
    // Every cell is replaced, including its list of moving objects, so the export has to come
    // before any of those are filed. The record lists are copied, so the result no longer depends
    // on this builder, only on the records.
    salida->celdas.assign(celdas.size(), TCeldaRejilla{});
    for (size_t i = 0; i < celdas.size(); i++) {
        salida->celdas[i].estaticos = celdas[i];
    }
}

void CRejillaObjetosEstaticos::DibujarDebug(CRenderContext* contexto) const {
    const TCuaternion nivel;
    for (const auto& celda : celdas) {
        for (const TObjetoEstatico* objeto : celda) {
            const TMallaModelo* malla = objeto->modelo->DarRegistroObjeto(0);
            TVector3 c;
            // Circles are drawn at height 0, and a record listed in several cells is drawn once
            // for each.
            malla->centro.TransformarPunto(objeto->matriz, &c);
            contexto->DibujarCirculo3D(CrearVector3(c.x, 0.0f, c.z), malla->radio, nivel,
                                       kColorCirculo);
        }
    }
    const float ancho = float(kLadoCeldaRejilla * columnas);
    const float fondo = float(kLadoCeldaRejilla * filas);
    for (uint32_t i = 0; i < filas; i++) {
        const float z = float(kLadoCeldaRejilla * i);
        contexto->DibujarLinea3D(CrearVector3(0, 0, z), CrearVector3(ancho, 0, z), kColorLineas);
    }
    for (uint32_t i = 0; i < columnas; i++) {
        const float x = float(kLadoCeldaRejilla * i);
        contexto->DibujarLinea3D(CrearVector3(x, 0, 0), CrearVector3(x, 0, fondo), kColorLineas);
    }
}

// --- covered cells of graphic objects ---

std::vector<TVerticeModelo> DarVerticesObjeto(CObjetoGrafico* objeto) {
    std::vector<TVerticeModelo> todos;
    const TObjetoModelo* mostrado = objeto->DarInstancia().DarObjetoMostrado();
    // The kind is checked before anything is read, so an object showing nothing, or a skinned
    // mesh, yields an empty list.
    if (!mostrado || (mostrado->tipo != kMallaEstatica && mostrado->tipo != kMallaFija)) {
        return todos;
    }
    const CModelo& modelo = *objeto->DarModelo();
    const int32_t indice = objeto->DarObjeto();
    std::vector<TVerticeModelo> leidos;
    for (int32_t s = 0; s < modelo.DarNumSubmallas(indice); s++) {
        const bool enMemoria = (modelo.DarEstadoSubmalla(indice, s) & kEstadoEnMemoria) != 0;
        if (mostrado->tipo == kMallaFija || !enMemoria) {
            (void)modelo.LeerVertices(indice, s, &leidos);
            todos.insert(todos.end(), leidos.begin(), leidos.end());
        }
    }
    return todos;
}

void CalcularCeldasObjeto(CEscenarioVisual* escenario, CObjetoGrafico* objeto) {
    const CTerrenoVisual* terreno = escenario ? escenario->DarTerrenoVisual() : nullptr;
    const TObjetoModelo* mostrado = objeto ? objeto->DarInstancia().DarObjetoMostrado() : nullptr;
    // Each early return keeps the cells stored by an earlier call.
    if (!terreno || !mostrado || !mostrado->malla) {
        return;
    }
    TCajaSuelo caja;
    bool conCaja = false;
    if (mostrado->tipo == kMallaEstatica || mostrado->tipo == kMallaFija) {
        conCaja = CajaRigida(objeto, *mostrado, &caja);
    } else if (mostrado->tipo == kMallaHuesos) {
        conCaja = CajaHuesos(objeto, *static_cast<const TMallaHuesos*>(mostrado->malla.get()),
                             &caja);
    }
    // The untouched inverted box would clip to no cells at all and wipe the stored ones.
    if (!conCaja) {
        return;
    }
    int32_t x = -1, z = -1, ancho = 0, fondo = 0;
    // The first cell comes from the box's low side and the count from its length: from x 10.25 to
    // 12.75 the length is 2.5, so 3 cells from 10 are stored.
    Recortar(TruncarCelda(caja.minX), CeldasCubiertas(caja.maxX - caja.minX), terreno->DarColumnas(),
             &x, &ancho);
    Recortar(TruncarCelda(caja.minZ), CeldasCubiertas(caja.maxZ - caja.minZ), terreno->DarFilas(), &z,
             &fondo);
    objeto->PonerCeldas(x, z, ancho, fondo);
}

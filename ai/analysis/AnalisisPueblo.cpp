#include "ai/analysis/AnalisisPueblo.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/BuscadorAreas.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "base/Archivo.h"
#include "base/Trigonometria.h"
#include "map/BusquedaCamino.h"
#include "structures/Pueblo.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The states of the two machines.
enum : int32_t {
    ESTADO_PREPARAR = 0,
    ESTADO_BOSQUES = 1,
    ESTADO_CONEXIONES = 2,
    ESTADO_ACCESOS = 3,
    ESTADO_FUSIONAR = 4,
    ESTADO_MIRADORES = 5,
    ESTADO_ALTURAS = 6,
    ESTADO_TORRES = 7,
    ESTADO_REUNION = 8,
    ESTADO_REGIONES = 9,
};

// The grid: sectors of 3 cells over the cells within 80 of the village's.
constexpr int32_t kPasoRejilla = 3;
constexpr int32_t kRadioRejilla = 80;
// Room of a frontier array, and the step it grows by.
constexpr int kPasoFronteras = 32;

// The passability the analysis tests cells with.
constexpr uint32_t kMascaraCasillasAnalisis = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3;
constexpr uint32_t kMascaraTerrenosAnalisis =
    (1u << AGUA_PROFUNDA) | (1u << MURALLA) | (1u << BLOQUEADO) | (1u << FIN_ESCENARIO);

// The spread of the village's reach in each machine.
struct TParametrosAlcance {
    float alcance;
    float decaimiento;
    float umbralAccesos;
    float umbralArea;
};
constexpr TParametrosAlcance kAlcanceCompleto = {20.0f, 0.75f, 1.0f, 2.0f};
constexpr TParametrosAlcance kAlcanceParcial = {10.0f, 0.75f, 1.0f, 1.5f};

// Closed-forest patches: blocks of 2 cells within 30 of the village's cell, larger than 10
// blocks, without a size limit.
constexpr int32_t kRadioBosques = 30;
constexpr int32_t kPasoBosques = 2;
constexpr int32_t kAreaMinimaBosques = 10;

}  // namespace

// --- lifecycle ---

int CAnalisisPueblo::Init(CMundo* nuevoMundo, CMapaLogico* nuevoMapa,
                          const CAlturasTerreno* nuevasAlturas) {
    End();
    mundo = nuevoMundo;
    mapa = nuevoMapa;
    alturas = nuevasAlturas;
    for (CListaSectores& frontera : fronteras) {
        (void)frontera.Init(kPasoFronteras, kPasoFronteras);
    }
    estado = ESTADO_PREPARAR;
    inicializado = true;
    return 0;
}

void CAnalisisPueblo::End() {
    if (inicializado) {
        Liberar();
    }
    inicializado = false;
}

void CAnalisisPueblo::Liberar() {
    for (auto& lista : ternas) {
        lista.clear();
    }
    for (auto& lista : puntos) {
        lista.clear();
    }
    valor1 = valor2 = 0;
    regiones.clear();
    for (CListaSectores& frontera : fronteras) {
        frontera.End();
    }
    rejilla.End();
    cobertura.End();
    candidatos.clear();
    bosques.clear();
    numBosques = 0;
    gruposTorre.clear();
    nodosAlcanzables = 0;
    estado = 0;
    pasoConexiones = pasoAccesos = pasoMiradores = pasoTorres = 0;
    pueblo = nullptr;
    mundo = nullptr;
    mapa = nullptr;
    alturas = nullptr;
}

// --- dispatch ---

void CAnalisisPueblo::Avanzar(CPueblo* nuevoPueblo) {
    if (!inicializado || !nuevoPueblo || estado >= kEstadoFinAnalisisPueblo) {
        return;
    }
    pueblo = nuevoPueblo;
    posicion = pueblo->DarPosicion2D();
    // The village's own cells count as free ground where the stage looks for ways through it.
    const bool levantar = estado == ESTADO_CONEXIONES || estado == ESTADO_ALTURAS;
    if (levantar) {
        pueblo->DesmarcarDeMapa();
    }
    AvanzarCompleto();
    if (levantar) {
        pueblo->MarcarEnMapa();
    }
}

void CAnalisisPueblo::AvanzarCompleto() {
    bool terminado = true;
    switch (estado) {
        case ESTADO_PREPARAR:
            terminado = Preparar(posicion);
            break;
        case ESTADO_BOSQUES:
            terminado = BuscarBosques();
            break;
        case ESTADO_CONEXIONES:
            terminado = ConstruirConexiones();
            break;
        case ESTADO_ACCESOS:
            terminado = BuscarAccesos(true);
            break;
        case ESTADO_FUSIONAR:
            terminado = FusionarAccesos();
            break;
        case ESTADO_REUNION:
            terminado = BuscarPuntoReunion();
            break;
        case ESTADO_MIRADORES:
            terminado = BuscarMiradores();
            break;
        case ESTADO_ALTURAS:
            terminado = BuscarAlturas();
            break;
        case ESTADO_TORRES:
            terminado = ColocarTorres();
            break;
        case ESTADO_REGIONES:
            terminado = BuscarRegiones();
            break;
        default:
            break;
    }
    if (terminado) {
        SiguienteEstadoCompleto();
    }
}

void CAnalisisPueblo::SiguienteEstadoCompleto() {
    switch (estado) {
        case ESTADO_PREPARAR:
            estado = ESTADO_BOSQUES;
            break;
        case ESTADO_BOSQUES:
            estado = ESTADO_CONEXIONES;
            break;
        case ESTADO_CONEXIONES:
            alcance = kAlcanceCompleto.alcance;
            decaimiento = kAlcanceCompleto.decaimiento;
            umbralAccesos = kAlcanceCompleto.umbralAccesos;
            umbralArea = kAlcanceCompleto.umbralArea;
            estado = ESTADO_ACCESOS;
            break;
        case ESTADO_ACCESOS:
            for (CListaSectores& frontera : fronteras) {
                frontera.End();
            }
            estado = ESTADO_FUSIONAR;
            break;
        case ESTADO_FUSIONAR:
            estado = ESTADO_REUNION;
            break;
        case ESTADO_REUNION:
            estado = ESTADO_MIRADORES;
            break;
        case ESTADO_MIRADORES:
            rejilla.End();
            cobertura.End();
            candidatos.clear();
            estado = ESTADO_ALTURAS;
            break;
        case ESTADO_ALTURAS:
            ConstruirGruposTorre();
            pasoTorres = 0;
            estado = ESTADO_TORRES;
            break;
        case ESTADO_TORRES:
            gruposTorre.clear();
            estado = ESTADO_REGIONES;
            break;
        default:
            estado = kEstadoFinAnalisisPueblo;
            break;
    }
}

void CAnalisisPueblo::AvanzarParcial(const TVector2D& nuevaPosicion) {
    if (!inicializado || estado >= kEstadoFinAnalisisPueblo) {
        return;
    }
    pueblo = nullptr;
    bool terminado = true;
    switch (estado) {
        case ESTADO_PREPARAR:
            terminado = Preparar(nuevaPosicion);
            puntos[PUNTOS_MIRADORES].clear();
            puntos[PUNTOS_TORRES].clear();
            break;
        case ESTADO_CONEXIONES:
            terminado = ConstruirConexiones();
            break;
        case ESTADO_ACCESOS:
            terminado = BuscarAccesos(false);
            break;
        case ESTADO_FUSIONAR:
            terminado = FusionarAccesos();
            break;
        case ESTADO_ALTURAS:
            break;
        case ESTADO_REGIONES:
            terminado = BuscarRegiones();
            break;
        default:
            break;
    }
    if (terminado) {
        SiguienteEstadoParcial();
    }
}

void CAnalisisPueblo::SiguienteEstadoParcial() {
    switch (estado) {
        case ESTADO_PREPARAR:
            estado = ESTADO_CONEXIONES;
            break;
        case ESTADO_CONEXIONES:
            alcance = kAlcanceParcial.alcance;
            decaimiento = kAlcanceParcial.decaimiento;
            umbralAccesos = kAlcanceParcial.umbralAccesos;
            umbralArea = kAlcanceParcial.umbralArea;
            estado = ESTADO_ACCESOS;
            break;
        case ESTADO_ACCESOS:
            for (CListaSectores& frontera : fronteras) {
                frontera.End();
            }
            estado = ESTADO_FUSIONAR;
            break;
        case ESTADO_FUSIONAR:
            rejilla.End();
            estado = ESTADO_ALTURAS;
            break;
        case ESTADO_ALTURAS:
            estado = ESTADO_REGIONES;
            break;
        default:
            estado = kEstadoFinAnalisisPueblo;
            break;
    }
}

// --- passability and grid cells ---

TClaseMovimiento CAnalisisPueblo::ClaseAnalisis() const {
    return TClaseMovimiento{mascaraCasillas, mascaraTerrenos, palabra};
}

TClaseMovimiento CAnalisisPueblo::ClaseConexion(int clase) const {
    return TClaseMovimiento{mascaraCasillas, mascaraTerrenos | DarTerrenosVariante(clase),
                            palabra};
}

TCasilla CAnalisisPueblo::CentroSector(const TCelda& sector) const {
    const TCasilla& origen = rejilla.DarCeldaMin();
    return TCasilla{origen.x + kPasoRejilla * sector.x + 1, origen.y + kPasoRejilla * sector.z + 1};
}

TCelda CAnalisisPueblo::SectorDeCasilla(const TCasilla& celda) const {
    const TCasilla& origen = rejilla.DarCeldaMin();
    return TCelda{(celda.x - origen.x) / kPasoRejilla, (celda.y - origen.y) / kPasoRejilla};
}

// --- state 0: set-up ---

bool CAnalisisPueblo::Preparar(const TVector2D& nuevaPosicion) {
    posicion = nuevaPosicion;
    casilla = TCasilla{static_cast<int>(posicion.x), static_cast<int>(posicion.z)};
    (void)rejilla.Init(kPasoRejilla, 0.0f, 0.0f,
                       TCasilla{casilla.x - kRadioRejilla, casilla.y - kRadioRejilla},
                       TCasilla{casilla.x + kRadioRejilla, casilla.y + kRadioRejilla}, mapa);
    casillaRejilla = SectorDeCasilla(casilla);
    mascaraCasillas = kMascaraCasillasAnalisis;
    mascaraTerrenos = kMascaraTerrenosAnalisis & ~(1u << BOSQUE_CERRADO);
    palabra = 1;
    return true;
}

// --- state 1: forest patches ---

bool CAnalisisPueblo::BuscarBosques() {
    bosques.clear();
    numBosques = 0;
    CBuscadorAreas buscador;
    CLista<TArea> areas;
    if (buscador.InitPorTerreno(BOSQUE_CERRADO, kPasoBosques,
                                TCelda{casilla.x - kRadioBosques, casilla.y - kRadioBosques},
                                TCelda{casilla.x + kRadioBosques, casilla.y + kRadioBosques},
                                kAreaMinimaBosques, -1, mapa) != 0 ||
        buscador.BuscarAreas(&areas) != 0) {
        return true;
    }
    for (CIteradorLista<TArea> it(&areas); !it.Terminado(); it.Siguiente()) {
        bosques.push_back(TPuntoCasilla{it.DarElemento().x, it.DarElemento().y});
    }
    numBosques = static_cast<int32_t>(bosques.size());
    return true;
}

// --- state 2: grid connections ---

bool CAnalisisPueblo::ConstruirConexiones() {
    rejilla.ConstruirEnlaces(1 << pasoConexiones);
    pasoConexiones++;
    if (pasoConexiones < kNumVariantesEnlace) {
        return false;
    }
    pasoConexiones = 0;
    return true;
}

// --- state 3: accesses ---

bool CAnalisisPueblo::BuscarAccesos(bool /*ajustar*/) {
    pasoAccesos = 0;
    return true;
}

// --- state 4: merging ---

bool CAnalisisPueblo::FusionarAccesos() { return true; }

// --- save and load ---

int CAnalisisPueblo::Serializar(CArchivo* /*archivo*/, CContextoSerializacion* /*contexto*/) {
    return 1;
}

// Gathering point, lookouts, raised ground, towers and regions.

bool CAnalisisPueblo::BuscarPuntoReunion() { return true; }

bool CAnalisisPueblo::BuscarMiradores() { return true; }

bool CAnalisisPueblo::BuscarAlturas() { return true; }

void CAnalisisPueblo::ConstruirGruposTorre() {}

bool CAnalisisPueblo::ColocarTorres() { return true; }

bool CAnalisisPueblo::BuscarRegiones() { return true; }

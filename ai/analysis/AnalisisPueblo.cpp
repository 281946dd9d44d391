#include "ai/analysis/AnalisisPueblo.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/BuscadorAreas.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/IteradorEspiral.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Trigonometria.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/BusquedaCamino.h"
#include "map/ColocacionEstructuras.h"
#include "map/FormaColocacion.h"
#include "map/GestorCaminos.h"
#include "structures/Pueblo.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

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

namespace {

// The gathering point: the reach's threshold, the window around the village's cell (side, half
// side) and the half side of the square whose marked cells a cell counts.
constexpr float kUmbralReunion = 5.0f;
constexpr int32_t kLadoReunion = 60;
constexpr int32_t kMitadReunion = kLadoReunion / 2;
constexpr int32_t kMitadCuentaReunion = 5;

// Lookout points: the coverage window around the village's cell (half side, side, coverage
// resolution), the sight radius, the spread in front of each access, the value that keeps the
// village's own reach out of the candidates, and the new cells a lookout must see (more than the
// limit).
constexpr int32_t kMitadCobertura = 100;
constexpr int32_t kLadoCobertura = 2 * kMitadCobertura;
constexpr int32_t kResolucionCobertura = 2;
constexpr int32_t kRadioVista = 20;
constexpr float kInicioMiradores = 30.0f;
constexpr float kDecaimientoMiradores = 0.8f;
constexpr float kUmbralMiradores = 1.0f;
constexpr float kValorAlcancePueblo = -999.0f;
constexpr int32_t kLimiteVistas = 100;
constexpr float kPesoValorMirador = 5.0f;

// Raised ground: cells in steps of 3 within 30 of the village's cell, a full unit above it.
constexpr int32_t kRadioAlturas = 30;
constexpr int32_t kPasoAlturas = 3;
constexpr float kDesnivelAlturas = 1.0f;

// Tower places: an access wider than this angle from the village gets two candidates; the
// distances from a candidate tried, nearest the access last; the spiral around a refused point.
constexpr float kAnguloGrupoTorre = 2.0f * kPi * 45.0f / 360.0f;
constexpr float kDistanciasTorre[] = {8.0f, 7.0f, 6.0f, 5.0f, 4.0f};
constexpr float kPasoTorre = 1.0f;
constexpr uint32_t kLadoEspiralTorre = 4;
// The ways to a tower candidate keep to open ground.
constexpr uint32_t kMascaraTerrenosTorre =
    (1u << ARENA) | (1u << AGUA_PROFUNDA) | (1u << ORILLA) | (1u << BOSQUE_LIGERO) |
    (1u << BOSQUE_CERRADO) | (1u << MURALLA) | (1u << BLOQUEADO) | (1u << FIN_ESCENARIO);

// The village's regions: the temporary bit its area's cells carry in word 0 meanwhile, and the
// flags that make a cell count against a region.
constexpr uint32_t kBitAreaPueblo = 0x40000;
constexpr uint32_t kFlagsRegionPueblo = FLAG_NOPASABLE | FLAG_ESTRUCTURA;

// The definition of the kind whose footprint corners reach furthest from its position; the
// first of equals, null without one.
const TDefEstructura* MayorDefinicion(const char* tipo) {
    const char* interno = InternarNombre(tipo);
    const TDefEstructura* mayor = nullptr;
    float mayorAlcance = 0.0f;
    for (CIteradorLista<TDefEstructura*> it(DarListaDefEstructuras()); !it.Terminado();
         it.Siguiente()) {
        const TDefEstructura* definicion = it.DarElemento();
        if (definicion->tipo != interno) {
            continue;
        }
        float alcanceDefinicion = 0.0f;
        for (const TParFloat& esquina : definicion->esquinasSuperficie) {
            alcanceDefinicion =
                std::max({alcanceDefinicion, std::fabs(esquina.x), std::fabs(esquina.y)});
        }
        if (!mayor || alcanceDefinicion > mayorAlcance) {
            mayor = definicion;
            mayorAlcance = alcanceDefinicion;
        }
    }
    return mayor;
}

TVector2D PuntoDeCasilla(int32_t x, int32_t y) {
    return TVector2D{static_cast<float>(x), static_cast<float>(y)};
}

TVector2D PuntoMedio(const TVector2D& a, const TVector2D& b) {
    return a.Sumar(b).Escalar(0.5f);
}

TPuntoCasilla Truncar(const TVector2D& punto) {
    return TPuntoCasilla{static_cast<int32_t>(punto.x), static_cast<int32_t>(punto.z)};
}

}  // namespace

// --- state 8: gathering point ---

bool CAnalisisPueblo::BuscarPuntoReunion() {
    rejilla.Reiniciar();
    PropagarAlcance(0, kUmbralReunion, nullptr);
    std::vector<TPuntoCasilla> alcanzadas;
    CasillasAlcanzadas(&alcanzadas);
    const TCasilla origen{casilla.x - kMitadReunion, casilla.y - kMitadReunion};
    // [column][row] of the window.
    std::vector<uint8_t> marcadas(static_cast<size_t>(kLadoReunion) * kLadoReunion, 0);
    auto dentro = [](int32_t c, int32_t f) {
        return c >= 0 && f >= 0 && c < kLadoReunion && f < kLadoReunion;
    };
    for (const TPuntoCasilla& celda : alcanzadas) {
        const int32_t c = celda.x - origen.x;
        const int32_t f = celda.y - origen.y;
        if (dentro(c, f)) {
            marcadas[static_cast<size_t>(c) * kLadoReunion + f] = 1;
        }
    }
    QuitarHuellaPueblo(origen, &marcadas);
    auto cuenta = [&](int32_t c, int32_t f) {
        int32_t n = 0;
        for (int32_t i = c - kMitadCuentaReunion; i <= c + kMitadCuentaReunion; i++) {
            for (int32_t j = f - kMitadCuentaReunion; j <= f + kMitadCuentaReunion; j++) {
                n += dentro(i, j) ? marcadas[static_cast<size_t>(i) * kLadoReunion + j] : 0;
            }
        }
        return n;
    };
    int32_t mejor = 0;
    TPuntoCasilla punto = Truncar(pueblo ? pueblo->DarCentro() : posicion);
    for (int32_t c = 0; c < kLadoReunion; c++) {
        for (int32_t f = 0; f < kLadoReunion; f++) {
            if (!marcadas[static_cast<size_t>(c) * kLadoReunion + f]) {
                continue;
            }
            const int32_t n = cuenta(c, f);
            if (n > mejor) {
                mejor = n;
                punto = TPuntoCasilla{origen.x + c, origen.y + f};
            }
        }
    }
    valor1 = punto.x;
    valor2 = punto.y;
    return true;
}

void CAnalisisPueblo::QuitarHuellaPueblo(const TCasilla& origen,
                                         std::vector<uint8_t>* marcadas) const {
    const TDefEstructura* definicion = pueblo ? pueblo->DarDefEstructura() : nullptr;
    if (!definicion || !definicion->casillas.EsValida()) {
        return;
    }
    const CMatriz2D<bool>& ocupadas = definicion->casillas;
    const int filas = ocupadas.DarFilas();
    const int columnas = ocupadas.DarColumnas();
    for (int i = 0; i < filas; i++) {
        for (int j = 0; j < columnas; j++) {
            if (!ocupadas[i][j]) {
                continue;
            }
            const TCasillaEstructura celda = pueblo->CasillaDeRejilla(i, j, filas, columnas);
            const int32_t c = celda.x - origen.x;
            const int32_t f = celda.z - origen.y;
            if (c >= 0 && f >= 0 && c < kLadoReunion && f < kLadoReunion) {
                (*marcadas)[static_cast<size_t>(c) * kLadoReunion + f] = 0;
            }
        }
    }
}

// --- state 5: lookout points ---

bool CAnalisisPueblo::BuscarMiradores() {
    if (pasoMiradores++ == 0) {
        PrepararMiradores();
        return false;
    }
    return !ElegirMirador();
}

void CAnalisisPueblo::PrepararMiradores() {
    // Without room for the coverage every count fails and no candidate stays.
    (void)cobertura.Init(mapa, alturas,
                         TCelda{casilla.x - kMitadCobertura, casilla.y - kMitadCobertura},
                         kLadoCobertura, kLadoCobertura, kResolucionCobertura);
    cobertura.Limpiar();
    puntos[PUNTOS_MIRADORES].clear();
    // The village's own reach is no place to look out from.
    rejilla.PonerValor(true, kValorAlcancePueblo);
    (void)cobertura.Marcar(TCelda{casilla.x, casilla.y}, kRadioVista);
    for (int clase = 0; clase < kNumVariantesEnlace; clase++) {
        for (const TTernaCasillas& acceso : ternas[clase]) {
            const TCasilla medio{acceso.x3, acceso.y3};
            (void)cobertura.Marcar(TCelda{medio.x, medio.y}, kRadioVista);
            (void)rejilla.Propagar4(SectorDeCasilla(medio), kInicioMiradores,
                                    kDecaimientoMiradores, kUmbralMiradores, clase,
                                    PROPAGAR_SUMAR, nullptr);
        }
    }
    candidatos.clear();
    CListaCeldas centros;
    (void)rejilla.ListaSectores(true, &centros);
    const TClaseMovimiento clase = ClaseAnalisis();
    for (CIteradorLista<TCelda> it(&centros); !it.Terminado(); it.Siguiente()) {
        const TCelda& centro = it.DarElemento();
        if (mapa->EsCasillaTransitable(centro.x, centro.z, clase)) {
            candidatos.push_back(TPuntoCasilla{centro.x, centro.z});
        }
    }
    (void)cobertura.GuardarCopia();
}

bool CAnalisisPueblo::ElegirMirador() {
    size_t quedan = 0;
    size_t elegido = candidatos.size();
    float mejor = 0.0f;
    for (const TPuntoCasilla& candidato : candidatos) {
        (void)cobertura.RestaurarCopia();
        const int32_t vistas =
            cobertura.Contar(TCelda{candidato.x, candidato.y}, kRadioVista, kLimiteVistas);
        // One that sees too little new ground now never will.
        if (vistas <= kLimiteVistas) {
            continue;
        }
        const TCelda celda = SectorDeCasilla(TCasilla{candidato.x, candidato.y});
        const TSectorRejilla2* sector = rejilla.DarSector(celda.x, celda.z);
        const float valor = kPesoValorMirador * (sector ? sector->valor : 0.0f) +
                            static_cast<float>(vistas);
        candidatos[quedan++] = candidato;
        if (valor > mejor) {
            mejor = valor;
            elegido = quedan - 1;
        }
    }
    candidatos.resize(quedan);
    (void)cobertura.RestaurarCopia();
    if (elegido >= candidatos.size()) {
        return false;
    }
    const TPuntoCasilla mirador = candidatos[elegido];
    (void)cobertura.Marcar(TCelda{mirador.x, mirador.y}, kRadioVista);
    (void)cobertura.GuardarCopia();
    puntos[PUNTOS_MIRADORES].push_back(mirador);
    return true;
}

// --- state 6: raised ground ---

bool CAnalisisPueblo::BuscarAlturas() {
    std::vector<TPuntoCasilla>& lejanas = puntos[PUNTOS_ALTURAS_LEJANAS];
    std::vector<TPuntoCasilla>& cercanas = puntos[PUNTOS_ALTURAS_CERCANAS];
    lejanas.clear();
    cercanas.clear();
    CBusquedaCamino busqueda;
    (void)busqueda.Init(mapa);
    const float suelo = alturas->DarAlturaCasilla(casilla.x, casilla.y);
    const TClaseMovimiento clase = ClaseAnalisis();
    for (int32_t x = casilla.x - kRadioAlturas; x < casilla.x + kRadioAlturas; x += kPasoAlturas) {
        for (int32_t y = casilla.y - kRadioAlturas; y < casilla.y + kRadioAlturas;
             y += kPasoAlturas) {
            const int32_t dx = x - casilla.x;
            const int32_t dy = y - casilla.y;
            if (dx * dx + dy * dy > kRadioAlturas * kRadioAlturas ||
                !mapa->EsCasillaTransitable(x, y, clase) ||
                !(alturas->DarAlturaCasilla(x, y) > suelo + kDesnivelAlturas)) {
                continue;
            }
            busqueda.PonerArea(casilla.x - kRadioAlturas, casilla.y - kRadioAlturas,
                               casilla.x + kRadioAlturas, casilla.y + kRadioAlturas);
            if (LlegaAlPueblo(&busqueda, x, y)) {
                cercanas.push_back(TPuntoCasilla{x, y});
                continue;
            }
            busqueda.QuitarArea();
            if (LlegaAlPueblo(&busqueda, x, y)) {
                lejanas.push_back(TPuntoCasilla{x, y});
            }
        }
    }
    return true;
}

bool CAnalisisPueblo::LlegaAlPueblo(CBusquedaCamino* busqueda, int32_t x, int32_t y) const {
    const TVector2D desde{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    return busqueda->ExisteCamino(desde, posicion, mascaraCasillas, mascaraTerrenos, palabra,
                                  UINT32_MAX, nullptr, 0);
}

// --- tower candidates ---

void CAnalisisPueblo::ConstruirGruposTorre() {
    gruposTorre.clear();
    for (const TTernaCasillas& acceso : ternas[0]) {
        const TVector2D primero = PuntoDeCasilla(acceso.x1, acceso.y1);
        const TVector2D segundo = PuntoDeCasilla(acceso.x2, acceso.y2);
        const TVector2D medio = PuntoDeCasilla(acceso.x3, acceso.y3);
        std::vector<TNodoTorre> grupo;
        if (AnguloDesdePueblo(primero, segundo) <= kAnguloGrupoTorre) {
            grupo.push_back(TNodoTorre{{}, medio, false, false});
        } else {
            grupo.push_back(TNodoTorre{{}, PuntoMedio(medio, primero), false, false});
            grupo.push_back(TNodoTorre{{}, PuntoMedio(medio, segundo), false, false});
        }
        gruposTorre.push_back(std::move(grupo));
    }
}

float CAnalisisPueblo::AnguloDesdePueblo(const TVector2D& a, const TVector2D& b) const {
    const TVector2D u = a.Diferencia(posicion);
    const TVector2D v = b.Diferencia(posicion);
    const float largos = u.Modulo() * v.Modulo();
    if (!(largos > 0.0f)) {
        return 0.0f;
    }
    return ArcoCoseno(u.ProductoEscalar(v) / largos);
}

// --- state 7: tower places ---

bool CAnalisisPueblo::ColocarTorres() {
    if (pasoTorres++ == 0) {
        BuscarCaminosTorre();
        return false;
    }
    std::vector<TPuntoCasilla>& torres = puntos[PUNTOS_TORRES];
    const TDefEstructura* torre = MayorDefinicion("TORRE_DEFENSA");
    const TDefEstructura* guarnicion = MayorDefinicion("GUARNICION");
    torres.clear();
    // The placement test lets any tower through without both definitions: no places then.
    if (nodosAlcanzables == 0 || !torre || !guarnicion) {
        return true;
    }
    const TFormaColocacion formaTorre = DarFormaColocacion(torre);
    const TFormaColocacion formaGuarnicion = DarFormaColocacion(guarnicion);
    CColocacionEstructuras colocacion(mapa);
    for (float distancia : kDistanciasTorre) {
        for (std::vector<TNodoTorre>& grupo : gruposTorre) {
            for (TNodoTorre& nodo : grupo) {
                if (nodo.alcanzable && !nodo.colocado) {
                    nodo.colocado = ProbarNodoTorre(nodo, distancia, &colocacion, formaTorre,
                                                    formaGuarnicion);
                }
            }
        }
        if (static_cast<int32_t>(torres.size()) == nodosAlcanzables) {
            break;
        }
    }
    return true;
}

void CAnalisisPueblo::BuscarCaminosTorre() {
    nodosAlcanzables = 0;
    CBusquedaCamino busqueda;
    (void)busqueda.Init(mapa);
    CListaPuntos camino;
    for (std::vector<TNodoTorre>& grupo : gruposTorre) {
        for (TNodoTorre& nodo : grupo) {
            nodo.alcanzable =
                busqueda.BuscarCamino(posicion, nodo.punto, &camino, kMascaraCasillasAnalisis,
                                      kMascaraTerrenosTorre, 1, UINT32_MAX, nullptr, 0);
            nodo.camino.clear();
            if (!nodo.alcanzable) {
                continue;
            }
            for (CIteradorLista<TVector2D> it(&camino); !it.Terminado(); it.Siguiente()) {
                nodo.camino.push_back(it.DarElemento());
            }
            nodosAlcanzables++;
        }
    }
}

bool CAnalisisPueblo::ProbarNodoTorre(const TNodoTorre& nodo, float distancia,
                                      CColocacionEstructuras* colocacion,
                                      const TFormaColocacion& torre,
                                      const TFormaColocacion& guarnicion) {
    // Back from the candidate towards the village, in steps of kPasoTorre along the path from
    // the point that lies the distance before its end.
    float recorrido = 0.0f;
    bool empezado = false;
    float t = 0.0f;
    for (size_t i = nodo.camino.size(); i-- > 1;) {
        const TVector2D& desde = nodo.camino[i];
        const TVector2D tramo = nodo.camino[i - 1].Diferencia(desde);
        const float largo = tramo.Modulo();
        if (!(largo > 0.0f)) {
            continue;
        }
        if (!empezado) {
            if (!(recorrido + largo > distancia)) {
                recorrido += largo;
                continue;
            }
            empezado = true;
            t = distancia - recorrido;
        }
        for (; t <= largo; t += kPasoTorre) {
            const TVector2D punto = desde.Sumar(tramo.Escalar(t / largo));
            if (ProbarLugarTorre(punto, colocacion, torre, guarnicion)) {
                return true;
            }
        }
        t -= largo;
    }
    return false;
}

bool CAnalisisPueblo::ProbarLugarTorre(const TVector2D& punto, CColocacionEstructuras* colocacion,
                                       const TFormaColocacion& torre,
                                       const TFormaColocacion& guarnicion) {
    std::vector<TPuntoCasilla>& torres = puntos[PUNTOS_TORRES];
    if (colocacion->PuedeColocarTorreGuarnicion(punto, 0.0f, &torre, pueblo, &guarnicion)) {
        torres.push_back(Truncar(punto));
        return true;
    }
    const TPuntoCasilla centro = Truncar(punto);
    CIteradorEspiral espiral;
    // A centre off the map leaves the walk ended.
    (void)espiral.Init(mapa->DarAncho(), mapa->DarAlto(), centro.x, centro.y, 1,
                       kLadoEspiralTorre);
    for (; !espiral.HaTerminado(); espiral.Siguiente()) {
        int32_t x = 0;
        int32_t y = 0;
        espiral.DarCasillaActual(&x, &y);
        const TVector2D lugar{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        if (colocacion->PuedeColocarTorreGuarnicion(lugar, 0.0f, &torre, pueblo, &guarnicion)) {
            torres.push_back(TPuntoCasilla{x, y});
            return true;
        }
    }
    return false;
}

// --- state 9: village regions ---

bool CAnalisisPueblo::BuscarRegiones() {
    regiones.clear();
    MarcarAreaPueblo(true);
    CIteradorLista<CPlanificadorRegiones*> it;
    mundo->DarGestorCaminos().IniciarRecorrido(&it);
    for (; !it.Terminado(); it.Siguiente()) {
        CPlanificadorRegiones* planificador = it.DarElemento();
        TRegionesClase entrada{planificador->DarClase(), {}};
        // Each region is looked at once per planner.
        planificador->NuevaMarcaVisita();
        for (const TPuntoCasilla& celda : puntos[PUNTOS_AREA_PUEBLO]) {
            TNodoRegion* hoja = planificador->DarRegion(celda.x, celda.y);
            if (!hoja || planificador->EstaMarcado(hoja)) {
                continue;
            }
            if (RegionDelPueblo(*hoja)) {
                entrada.regiones.push_back(hoja);
            }
            planificador->Marcar(hoja);
        }
        regiones.push_back(std::move(entrada));
    }
    MarcarAreaPueblo(false);
    return true;
}

void CAnalisisPueblo::MarcarAreaPueblo(bool marcar) {
    for (const TPuntoCasilla& celda : puntos[PUNTOS_AREA_PUEBLO]) {
        uint32_t& palabra0 = mapa->DarCasilla(celda.x, celda.y).palabra[0];
        palabra0 = marcar ? palabra0 | kBitAreaPueblo : palabra0 & ~kBitAreaPueblo;
    }
}

bool CAnalisisPueblo::RegionDelPueblo(const TNodoRegion& hoja) const {
    int64_t ocupadas = 0;
    for (int32_t y = std::max(hoja.y1, 0); y < std::min(hoja.y0, mapa->DarAlto()); y++) {
        for (int32_t x = std::max(hoja.x0, 0); x < std::min(hoja.x1, mapa->DarAncho()); x++) {
            const TCasillaLogica& celda = mapa->DarCasilla(x, y);
            if ((celda.palabra[0] & (kFlagsRegionPueblo | kBitAreaPueblo)) != 0 ||
                (celda.palabra[1] & kFlagsRegionPueblo) != 0) {
                ocupadas++;
            }
        }
    }
    const int64_t area = int64_t{hoja.x1 - hoja.x0} * (hoja.y0 - hoja.y1);
    return 4 * ocupadas >= area;
}

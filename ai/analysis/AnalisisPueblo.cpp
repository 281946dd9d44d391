/*
 * Works out, a step at a time, what the ground around a village offers: ways in, a gathering
 * point, lookouts, raised ground, tower places and regions. Avanzar runs one step of the stage
 * held in estado and moves on when it reports done; AvanzarParcial does the same for a shorter
 * chain without a village. The stages share a sector grid whose values a spread changes, and pass
 * results on in ternas, puntos and bosques, so their order matters. Grid, frontiers and coverage
 * are freed at the transitions after their last use. A save holds results and step counters.
 */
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
#include "map/BuscadorCasillas.h"
#include "map/BusquedaCamino.h"
#include "map/FormaColocacion.h"
#include "map/GestorCaminos.h"
#include "structures/Pueblo.h"
#include "world/AlturasTerreno.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The grid: sectors of 3 cells over the cells within 80 of the village's.
constexpr int32_t kPasoRejilla = 3;
constexpr int32_t kRadioRejilla = 80;
// Room of a frontier array, and the step it grows by.
constexpr int kPasoFronteras = 32;

// The passability the analysis tests cells with.
constexpr uint32_t kMascaraCasillasAnalisis = FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3;
// A set bit bars its terrain. Closed forest and shore are not barred here; ClaseConexion adds the
// terrains a connection variant has to keep out of.
constexpr uint32_t kMascaraTerrenosAnalisis =
    (1u << AGUA_PROFUNDA) | (1u << MURALLA) | (1u << BLOQUEADO) | (1u << FIN_ESCENARIO);

// Closed-forest patches: blocks of 2 cells within 30 of the village's cell, larger than 10
// blocks, without a size limit.
constexpr int32_t kRadioBosques = 30;
constexpr int32_t kPasoBosques = 2;
constexpr int32_t kAreaMinimaBosques = 10;

}  // namespace

// --- lifecycle ---

int CAnalisisPueblo::Init(CMundo* nuevoMundo, CMapaLogico* nuevoMapa,
                          const CAlturasTerreno* nuevasAlturas) {
    // A running analysis is released first, so Init can be called again to start over. The three
    // pointers are borrowed: Liberar sets them to null and deletes nothing.
    End();
    mundo = nuevoMundo;
    mapa = nuevoMapa;
    alturas = nuevasAlturas;
    for (CListaSectores& frontera : fronteras) {
        (void)frontera.Init(kPasoFronteras, kPasoFronteras);
    }
    estado = ANALISIS_PREPARAR;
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
    // Vaciar gives the frontiers fresh room, so they have to be ended after it; the other way
    // round that room would stay allocated.
    Vaciar();
    for (CListaSectores& frontera : fronteras) {
        frontera.End();
    }
    pueblo = nullptr;
    mundo = nullptr;
    mapa = nullptr;
    alturas = nullptr;
}

// Goes back to the first stage with nothing found while world, map and heights stay bound, so a
// new run can start without Init. The village's cell and the masks keep their old values until
// Preparar sets them.
void CAnalisisPueblo::Vaciar() {
    for (auto& lista : ternas) {
        lista.clear();
    }
    for (auto& lista : puntos) {
        lista.clear();
    }
    valor1 = valor2 = 0;
    regiones.clear();
    for (CListaSectores& frontera : fronteras) {
        (void)frontera.Init(kPasoFronteras, kPasoFronteras);
    }
    rejilla.End();
    cobertura.End();
    candidatos.clear();
    bosques.clear();
    numBosques = 0;
    alcance = decaimiento = umbralAccesos = umbralArea = 0.0f;
    gruposTorre.clear();
    nodosAlcanzables = 0;
    estado = ANALISIS_PREPARAR;
    pasoConexiones = pasoAccesos = pasoMiradores = pasoTorres = 0;
}

// --- dispatch ---

void CAnalisisPueblo::Avanzar(CPueblo* nuevoPueblo) {
    if (!inicializado || !nuevoPueblo || estado >= kEstadoFinAnalisisPueblo) {
        return;
    }
    // Taken anew at each step: the saved game does not hold the village, and a load leaves the
    // pointer null.
    pueblo = nuevoPueblo;
    posicion = pueblo->DarPosicion2D();
    // The village's own cells count as free ground where the stage looks for ways through it.
    const bool levantar = estado == ANALISIS_CONEXIONES || estado == ANALISIS_ALTURAS;
    if (levantar) {
        pueblo->DesmarcarDeMapa();
    }
    AvanzarCompleto();
    // levantar was settled before the step, which may move estado on. Testing estado here instead
    // would leave the village off the map after the step that ends either stage.
    if (levantar) {
        pueblo->MarcarEnMapa();
    }
}

void CAnalisisPueblo::AvanzarCompleto() {
    // A state without a case counts as done, and SiguienteEstadoCompleto then sends it to the end.
    // A stage that needs more steps returns false and is called again with estado unchanged.
    bool terminado = true;
    switch (estado) {
        case ANALISIS_PREPARAR:
            terminado = Preparar(posicion);
            break;
        case ANALISIS_BOSQUES:
            terminado = BuscarBosques();
            break;
        case ANALISIS_CONEXIONES:
            terminado = ConstruirConexiones();
            break;
        case ANALISIS_ACCESOS:
            terminado = BuscarAccesos(true);
            break;
        case ANALISIS_FUSIONAR:
            terminado = FusionarAccesos();
            break;
        case ANALISIS_REUNION:
            terminado = BuscarPuntoReunion();
            break;
        case ANALISIS_MIRADORES:
            terminado = BuscarMiradores();
            break;
        case ANALISIS_ALTURAS:
            terminado = BuscarAlturas();
            break;
        case ANALISIS_TORRES:
            terminado = ColocarTorres();
            break;
        case ANALISIS_REGIONES:
            terminado = BuscarRegiones();
            break;
        default:
            break;
    }
    if (terminado) {
        SiguienteEstadoCompleto();
    }
}

// The work between two stages belongs here and not in the stages: it runs once, on the step in
// which a stage reports done. The new stage itself starts at the following call.
void CAnalisisPueblo::SiguienteEstadoCompleto() {
    switch (estado) {
        case ANALISIS_PREPARAR:
            estado = ANALISIS_BOSQUES;
            break;
        case ANALISIS_BOSQUES:
            estado = ANALISIS_CONEXIONES;
            break;
        case ANALISIS_CONEXIONES:
            EmpezarAccesos(kAlcanceCompleto);
            break;
        case ANALISIS_ACCESOS:
            TerminarAccesos();
            break;
        case ANALISIS_FUSIONAR:
            estado = ANALISIS_REUNION;
            break;
        case ANALISIS_REUNION:
            estado = ANALISIS_MIRADORES;
            break;
        case ANALISIS_MIRADORES:
            // The lookouts are the last to use the grid, the coverage and the candidates; raised
            // ground, towers and regions work from the map and the lists of results.
            rejilla.End();
            cobertura.End();
            candidatos.clear();
            estado = ANALISIS_ALTURAS;
            break;
        case ANALISIS_ALTURAS:
            // The groups come from the path accesses left after merging, and pasoTorres at 0 makes
            // the first step of the next stage look for the ways to them.
            ConstruirGruposTorre();
            pasoTorres = 0;
            estado = ANALISIS_TORRES;
            break;
        case ANALISIS_TORRES:
            gruposTorre.clear();
            estado = ANALISIS_REGIONES;
            break;
        default:
            estado = kEstadoFinAnalisisPueblo;
            break;
    }
}

// The shorter chain: set-up, connections, accesses, merging and regions. It lifts no village off
// the map, and accesses are moved by AjustarPosicionParcial instead of AjustarPosicion.
void CAnalisisPueblo::AvanzarParcial(const TVector2D& nuevaPosicion) {
    if (!inicializado || estado >= kEstadoFinAnalisisPueblo) {
        return;
    }
    // The stages that read the village, the gathering point and the towers, are not part of this
    // chain, so a null pointer is enough.
    pueblo = nullptr;
    bool terminado = true;
    switch (estado) {
        case ANALISIS_PREPARAR:
            terminado = Preparar(nuevaPosicion);
            // This chain does not fill these two lists; without clearing them, points from
            // elsewhere would pass for results of this run.
            puntos[PUNTOS_MIRADORES].clear();
            puntos[PUNTOS_TORRES].clear();
            break;
        case ANALISIS_CONEXIONES:
            terminado = ConstruirConexiones();
            break;
        case ANALISIS_ACCESOS:
            terminado = BuscarAccesos(false);
            break;
        case ANALISIS_FUSIONAR:
            terminado = FusionarAccesos();
            break;
        case ANALISIS_ALTURAS:
            // Nothing is searched for: the stage takes up one call and hands over to the regions.
            break;
        case ANALISIS_REGIONES:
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
        case ANALISIS_PREPARAR:
            estado = ANALISIS_CONEXIONES;
            break;
        case ANALISIS_CONEXIONES:
            EmpezarAccesos(kAlcanceParcial);
            break;
        case ANALISIS_ACCESOS:
            TerminarAccesos();
            break;
        case ANALISIS_FUSIONAR:
            // The full chain keeps the grid until the lookouts are found. Here merging is the last
            // stage near it, since the regions read the area's cells from puntos and not from the
            // grid.
            rejilla.End();
            estado = ANALISIS_ALTURAS;
            break;
        case ANALISIS_ALTURAS:
            estado = ANALISIS_REGIONES;
            break;
        default:
            estado = kEstadoFinAnalisisPueblo;
            break;
    }
}

// The values are kept in members because the access stage runs over several calls and PruebaSalida
// repeats the spread with the same ones. They are saved too, so a load in the middle of the stage
// goes on with them.
void CAnalisisPueblo::EmpezarAccesos(const TParametrosAlcance& parametros) {
    alcance = parametros.alcance;
    decaimiento = parametros.decaimiento;
    umbralAccesos = parametros.umbralAccesos;
    umbralArea = parametros.umbralArea;
    estado = ANALISIS_ACCESOS;
}

void CAnalisisPueblo::TerminarAccesos() {
    // From here on the accesses stand in ternas. The frontiers served to compare classes with each
    // other and to test exits, both inside the stage that ends now.
    for (CListaSectores& frontera : fronteras) {
        frontera.End();
    }
    estado = ANALISIS_FUSIONAR;
}

// --- passability and grid cells ---

TClaseMovimiento CAnalisisPueblo::ClaseAnalisis() const {
    return TClaseMovimiento{mascaraCasillas, mascaraTerrenos, palabra};
}

// The analysis class with the terrains of the variant barred as well, so movement and sight tests
// agree with the links the spread of that variant follows.
TClaseMovimiento CAnalisisPueblo::ClaseConexion(int clase) const {
    return TClaseMovimiento{mascaraCasillas, mascaraTerrenos | DarTerrenosVariante(clase),
                            palabra};
}

TCasilla CAnalisisPueblo::CentroSector(const TCelda& sector) const {
    return rejilla.DarCentroSector(sector.x, sector.z);
}

// Whole division by the sector side: with the grid's origin at x 20, cells 98, 99 and 100 fall in
// column 26, since 78, 79 and 80 divided by 3 all give 26. The result is not checked against the
// grid's size.
TCelda CAnalisisPueblo::SectorDeCasilla(const TCasilla& celda) const {
    const TCasilla& origen = rejilla.DarCeldaMin();
    return TCelda{(celda.x - origen.x) / kPasoRejilla, (celda.y - origen.y) / kPasoRejilla};
}

// --- state 0: set-up ---

bool CAnalisisPueblo::Preparar(const TVector2D& nuevaPosicion) {
    posicion = nuevaPosicion;
    // The cast drops the fraction, so position 100.7 lies in cell 100.
    casilla = TCasilla{static_cast<int>(posicion.x), static_cast<int>(posicion.z)};
    (void)rejilla.Init(kPasoRejilla, 0.0f, 0.0f,
                       TCasilla{casilla.x - kRadioRejilla, casilla.y - kRadioRejilla},
                       TCasilla{casilla.x + kRadioRejilla, casilla.y + kRadioRejilla}, mapa,
                       alturas, nullptr, nullptr, nullptr);
    // Comes after the grid's Init, because the conversion reads the grid's origin.
    casillaRejilla = SectorDeCasilla(casilla);
    mascaraCasillas = kMascaraCasillasAnalisis;
    // The base class may enter closed forest. Whether a connection may is left to its variant,
    // whose terrains ClaseConexion adds to this mask.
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
        // A failed search does not hold up the analysis: the list stays empty, and BosqueCercano
        // then leaves a middle where it is.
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
    // One variant per call, named by its bit: the third call, with the counter at 2, passes 1 << 2
    // = 4. Splitting the work this way spreads its cost over several steps.
    rejilla.ConstruirEnlaces(1 << pasoConexiones);
    pasoConexiones++;
    if (pasoConexiones < kNumVariantesEnlace) {
        return false;
    }
    // Back to 0 before the stage ends: CargaValida refuses a counter that has reached
    // kNumVariantesEnlace, so a game saved after this stage could not be loaded otherwise.
    pasoConexiones = 0;
    return true;
}

// --- state 3: accesses ---

void CAnalisisPueblo::PropagarAlcance(int clase, float umbral, CListaSectores* frentes) {
    // Out of memory the spread stops short: the stage goes on with what it reached.
    (void)rejilla.Propagar(casillaRejilla, alcance, decaimiento, FactorDiagonal(decaimiento),
                           umbral, clase, PROPAGAR_SUMAR, frentes);
}

// Reads the values the last spread left in the grid, so it has to be called before another spread
// or a reset changes them.
void CAnalisisPueblo::CasillasAlcanzadas(std::vector<TPuntoCasilla>* casillas) const {
    casillas->clear();
    CListaCeldas celdas;
    (void)rejilla.CasillasPositivas(&celdas);
    for (auto* nodo = celdas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        casillas->push_back(TPuntoCasilla{nodo->elemento.x, nodo->elemento.z});
    }
}

// Handles one connection variant per call. The spread collects the frontier, cells a narrower
// class already holds are dropped, and the rest are grouped, tested and stored in ternas. Variants
// have to run in rising order, since both QuitarFronterasMenores and CercaDeAccesos look at what
// the earlier ones left.
bool CAnalisisPueblo::BuscarAccesos(bool ajustar) {
    const int clase = pasoAccesos;
    PropagarAlcance(clase, umbralAccesos, &fronteras[clase]);
    if (clase == VARIANTE_BOSQUE_ORILLA) {
        // The area is what the widest class reaches with a firmer hold.
        rejilla.Reiniciar();
        // Without the reset the values of the frontier's spread would still stand and its cells
        // would be listed as area too. The list is taken before AgruparFrontera, whose exit tests
        // overwrite the grid.
        PropagarAlcance(clase, umbralArea, nullptr);
        CasillasAlcanzadas(&puntos[PUNTOS_AREA_PUEBLO]);
    }
    QuitarFronterasMenores(clase);
    AgruparFrontera(clase, ajustar);
    pasoAccesos++;
    if (pasoAccesos < kNumVariantesEnlace) {
        return false;
    }
    pasoAccesos = 0;
    return true;
}

namespace {

// Removes the element by moving the array's last one into its place.
void QuitarCambiando(CListaSectores* lista, int indice) {
    // Quick, but the order of the array is lost, and the list must hold at least one element. When
    // indice is the last element it is copied onto itself and then dropped.
    const int ultimo = lista->DarNumElementos() - 1;
    (*lista)[indice] = (*lista)[ultimo];
    (void)lista->QuitarEn(ultimo);
}

// Gives the first index that holds the cell, or -1 when there is none; callers test for 0 or more.
int BuscarEnLista(const CListaSectores& lista, const TCelda& celda) {
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        if (lista[i] == celda) {
            return i;
        }
    }
    return -1;
}

// The link bit from a sector towards its neighbour at (dx, dz).
uint8_t BitHacia(int32_t dx, int32_t dz) {
    // Rows go by dz and columns by dx, both moved up by one: (dx 1, dz -1) reads kBits[0][2], the
    // next column and the row before. The centre is 0, so a sector has no link to itself. Both
    // arguments have to lie between -1 and 1, which SeUneAlGrupo checks beforehand.
    static constexpr uint8_t kBits[3][3] = {
        {ENLACE_COLUMNA_MENOS_FILA_MENOS, ENLACE_FILA_MENOS, ENLACE_COLUMNA_MAS_FILA_MENOS},
        {ENLACE_COLUMNA_MENOS, 0, ENLACE_COLUMNA_MAS},
        {ENLACE_COLUMNA_MENOS_FILA_MAS, ENLACE_FILA_MAS, ENLACE_COLUMNA_MAS_FILA_MAS}};
    return kBits[dz + 1][dx + 1];
}

int64_t Distancia2(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Widened before the subtraction and the square: a difference of 50000 squares to 2.5 billion,
    // more than an int32_t holds.
    const int64_t dx = int64_t{x1} - x2;
    const int64_t dy = int64_t{y1} - y2;
    return dx * dx + dy * dy;
}

int64_t Distancia2(const TCelda& a, const TCelda& b) { return Distancia2(a.x, a.z, b.x, b.z); }

TCasilla CasillaDe(const TVector2D& punto) {
    return TCasilla{static_cast<int>(punto.x), static_cast<int>(punto.z)};
}

// Squared distance of the middle of an access to the map's corners beyond which it may be one.
constexpr int64_t kDistancia2Esquina = 399;
// A lone frontier cell of a wider class this near a narrower class's access adds nothing.
constexpr int64_t kDistancia2AccesoCercano = 36;
// The spread that tells whether a middle leads out: from the middle, against the village's reach.
constexpr float kSalidaInicio = 8.0f;
constexpr float kSalidaDecaimiento = 0.8f;
constexpr float kSalidaUmbral = 0.5f;
constexpr float kSalidaMinima = -1.0f;
constexpr float kSinValorNegativo = -1e8f;
// The position adjustment: the window around the middle, the rise that makes ground better, the
// forest patch a middle may move to, and the turn towards the village for wide accesses.
constexpr int32_t kRadioAjuste = 10;
constexpr float kSubidaAjuste = 1.0f;
constexpr int64_t kDistancia2BosqueInicial = 10000;
constexpr int64_t kDistancia2BosqueMaxima = 225;
constexpr int32_t kAnchuraGiro = 10;
constexpr float kFactorGiro = 0.6f;
constexpr float kDistanciaGiroMaxima = 7.0f;
// Ten degrees in radians, about 0.175.
constexpr float kGiroMaximo = 2.0f * kPi * 10.0f / 360.0f;
// Merging: accesses whose middles lie this near and in sight are one.
constexpr int64_t kDistancia2Fusion = 24;

}  // namespace

// Keeps a way in that a narrower class already has from being found again by a wider one. Groups
// that EvaluarGrupo refused have left the narrower frontiers by now, so their cells can still
// count for this class.
void CAnalisisPueblo::QuitarFronterasMenores(int clase) {
    // The path class has none below it; forest and shore each lie above the path class alone.
    const int menores = clase == VARIANTE_BOSQUE_ORILLA ? VARIANTE_BOSQUE_ORILLA
                                                        : (clase > VARIANTE_CAMINO ? 1 : 0);
    CListaSectores& frontera = fronteras[clase];
    int i = 0;
    while (i < frontera.DarNumElementos()) {
        bool enMenor = false;
        for (int menor = 0; menor < menores && !enMenor; menor++) {
            enMenor = BuscarEnLista(fronteras[menor], frontera[i]) >= 0;
        }
        if (enMenor) {
            // The index stays where it is, because the array's last cell has just moved into this
            // place and has not been looked at yet.
            QuitarCambiando(&frontera, i);
        } else {
            i++;
        }
    }
}

// Lying side by side is not enough: a link of the class has to lead from a member to the cell. Two
// stretches of frontier that touch but are cut off from each other therefore become separate
// accesses.
bool CAnalisisPueblo::SeUneAlGrupo(const std::vector<TCelda>& grupo, const TCelda& celda,
                                   int clase) const {
    for (const TCelda& miembro : grupo) {
        const int32_t dx = celda.x - miembro.x;
        const int32_t dz = celda.z - miembro.z;
        if (dx < -1 || dx > 1 || dz < -1 || dz > 1) {
            continue;
        }
        const TSectorRejilla2* sector = rejilla.DarSector(miembro.x, miembro.z);
        if (sector && (sector->enlaces[clase] & BitHacia(dx, dz)) != 0) {
            return true;
        }
    }
    return false;
}

void CAnalisisPueblo::AgruparFrontera(int clase, bool ajustar) {
    const CListaSectores& frontera = fronteras[clase];
    // Works on a copy, because EvaluarGrupo removes the cells of refused groups from the frontier
    // while this loop is still running.
    std::vector<TCelda> restantes(frontera.DarElementos(),
                                  frontera.DarElementos() + frontera.DarNumElementos());
    while (!restantes.empty()) {
        std::vector<TCelda> grupo{restantes.front()};
        restantes.erase(restantes.begin());
        size_t i = 0;
        while (i < restantes.size()) {
            if (SeUneAlGrupo(grupo, restantes[i], clase)) {
                grupo.push_back(restantes[i]);
                restantes.erase(restantes.begin() + static_cast<std::ptrdiff_t>(i));
                // Starts over, since a cell passed over before may touch the new member. With A in
                // the group and C, B waiting, where B links A and C, C is refused first, B joins,
                // and the second pass takes C.
                i = 0;
            } else {
                i++;
            }
        }
        EvaluarGrupo(grupo, clase, ajustar);
    }
}

// The two cells furthest apart become the ends, and the cell whose squared distances to them
// differ least becomes the middle. Five sectors in a row, 0 to 4, give ends 0 and 4, middle 2 and
// a width of 5 * 3 = 15 map cells. A single sector serves as both ends and middle, with width 3.
TTernaCasillas CAnalisisPueblo::TernaDeGrupo(const std::vector<TCelda>& grupo) const {
    size_t a = 0;
    size_t b = 0;
    int64_t mayor = -1;
    for (size_t i = 0; i < grupo.size(); i++) {
        for (size_t j = i + 1; j < grupo.size(); j++) {
            const int64_t d = Distancia2(grupo[i], grupo[j]);
            if (d > mayor) {
                mayor = d;
                a = i;
                b = j;
            }
        }
    }
    size_t medio = 0;
    int64_t menor = -1;
    for (size_t i = 0; i < grupo.size(); i++) {
        const int64_t diferencia = std::abs(Distancia2(grupo[i], grupo[a]) -
                                            Distancia2(grupo[i], grupo[b]));
        if (menor < 0 || diferencia < menor) {
            menor = diferencia;
            medio = i;
        }
    }
    const TCasilla uno = CentroSector(grupo[a]);
    const TCasilla otro = CentroSector(grupo[b]);
    const TCasilla centro = CentroSector(grupo[medio]);
    return TTernaCasillas{uno.x,    uno.y,    otro.x,
                          otro.y,   centro.x, centro.y,
                          static_cast<int32_t>(grupo.size()) * kPasoRejilla};
}

// Turns a group of frontier sectors into a stored access, or drops it. The order counts: the exit
// test uses the middle as the frontier gives it, and the position is adjusted for groups that
// passed.
void CAnalisisPueblo::EvaluarGrupo(const std::vector<TCelda>& grupo, int clase, bool ajustar) {
    TTernaCasillas terna = TernaDeGrupo(grupo);
    TCasilla medio{terna.x3, terna.y3};
    // A class above the path class that adds a single sector close to a known access brings
    // nothing new. The test comes first and spares such a group the spreads of PruebaSalida.
    const bool repetido = clase != VARIANTE_CAMINO && grupo.size() == 1 &&
                          CercaDeAccesos(clase, TCasilla{terna.x1, terna.y1});
    if (repetido || !PruebaSalida(medio, clase)) {
        // Cells that lead nowhere are no frontier for the exit tests of later groups.
        for (const TCelda& celda : grupo) {
            const int indice = BuscarEnLista(fronteras[clase], celda);
            if (indice >= 0) {
                QuitarCambiando(&fronteras[clase], indice);
            }
        }
        return;
    }
    medio = ajustar ? AjustarPosicion(medio, terna.valor, clase)
                    : AjustarPosicionParcial(medio, clase);
    TCasilla uno{terna.x1, terna.y1};
    TCasilla otro{terna.x2, terna.y2};
    // Later stages treat these points as map cells, so they are brought onto the map before the
    // access is stored. The width in valor stays that of the group.
    mapa->AjustarCasilla(&uno);
    mapa->AjustarCasilla(&otro);
    mapa->AjustarCasilla(&medio);
    terna = TTernaCasillas{uno.x, uno.y, otro.x, otro.y, medio.x, medio.y, terna.valor};
    ternas[clase].push_back(terna);
}

// Near means less than 6 cells from an end or the middle of an access. From (10, 10) a point at
// (15, 13) gives 25 + 9 = 34 and is near, while (16, 10) gives 36 and is not. Forest and shore are
// compared with the path accesses, the widest class with the lists of every class below it.
bool CAnalisisPueblo::CercaDeAccesos(int clase, const TCasilla& extremo) const {
    const int listas = clase == VARIANTE_BOSQUE_ORILLA ? VARIANTE_BOSQUE_ORILLA : 1;
    for (int lista = 0; lista < listas; lista++) {
        for (const TTernaCasillas& t : ternas[lista]) {
            if (Distancia2(extremo.x, extremo.y, t.x1, t.y1) < kDistancia2AccesoCercano ||
                Distancia2(extremo.x, extremo.y, t.x2, t.y2) < kDistancia2AccesoCercano ||
                Distancia2(extremo.x, extremo.y, t.x3, t.y3) < kDistancia2AccesoCercano) {
                return true;
            }
        }
    }
    return false;
}

// Tells whether a middle opens onto ground the village does not already reach. It rebuilds the
// village's spread, closes the links inside it, subtracts a second spread started at the middle
// and looks for cells that fell below zero. The grid's values are changed by this, so callers must
// have taken what they need from them.
bool CAnalisisPueblo::PruebaSalida(const TCasilla& medio, int clase) {
    const int32_t ultimaX = mapa->DarAncho() - 1;
    const int32_t ultimaY = mapa->DarAlto() - 1;
    const TCasilla esquinas[] = {{0, 0}, {ultimaX, 0}, {0, ultimaY}, {ultimaX, ultimaY}};
    for (const TCasilla& esquina : esquinas) {
        // Refuses middles near a corner of the map: 19 cells along an edge give 361 and fail, 20
        // give 400 and pass.
        if (Distancia2(medio.x, medio.y, esquina.x, esquina.y) <= kDistancia2Esquina) {
            return false;
        }
    }
    rejilla.Reiniciar();
    PropagarAlcance(clase, umbralAccesos, nullptr);
    // The village's reach, its frontier aside, is closed to the class: a spread from the middle
    // then leads out only where the middle opens onto ground beyond it.
    const int32_t columnas = rejilla.DarColumnas();
    const int32_t filas = rejilla.DarFilas();
    // A flat table of marks by column and row, so that the walk over the sectors below need not
    // search the frontier list for each one.
    std::vector<uint8_t> enFrontera(static_cast<size_t>(columnas) * filas, 0);
    const CListaSectores& frontera = fronteras[clase];
    for (int i = 0; i < frontera.DarNumElementos(); i++) {
        if (rejilla.TieneSector(frontera[i].x, frontera[i].z)) {
            enFrontera[static_cast<size_t>(frontera[i].x) * filas + frontera[i].z] = 1;
        }
    }
    struct TCerrado {
        TSectorRejilla2* sector;
        uint8_t enlaces;
    };
    std::vector<TCerrado> cerrados;
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            TSectorRejilla2* sector = rejilla.DarSector(c, f);
            if (sector->valor > 0.0f && !enFrontera[static_cast<size_t>(c) * filas + f]) {
                // The old links are kept with the sector so that they can be put back. Frontier
                // sectors stay open, as the second spread has to pass through them to get out.
                cerrados.push_back({sector, sector->enlaces[clase]});
                sector->enlaces[clase] = 0;
            }
        }
    }
    (void)rejilla.Propagar(SectorDeCasilla(medio), kSalidaInicio, kSalidaDecaimiento,
                           FactorDiagonal(kSalidaDecaimiento), kSalidaUmbral, clase,
                           PROPAGAR_RESTAR, nullptr);
    // Ground the village reaches starts above zero, so a negative value marks ground the second
    // spread covered beyond that. The negative value closest to zero decides: -0.8 passes
    // kSalidaMinima, -1.5 does not, and without a negative cell the starting value of -1e8 fails
    // as well.
    float mayor = kSinValorNegativo;
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            const float valor = rejilla.DarSector(c, f)->valor;
            if (valor < 0.0f && valor > mayor) {
                mayor = valor;
            }
        }
    }
    // The links were closed for this test alone. Left at 0, they would stop the later spreads of
    // this class, starting with the one for the next group, so no return may be added between the
    // closing and this loop.
    for (const TCerrado& cerrado : cerrados) {
        cerrado.sector->enlaces[clase] = cerrado.enlaces;
    }
    return mayor > kSalidaMinima;
}

bool CAnalisisPueblo::EsBosqueCerrado(const TCasilla& celda, const TClaseMovimiento& clase) const {
    // The bounds test comes first because the terrain is read from the map; a cell outside it
    // counts as no forest. The call passes y before x.
    return mapa->ContieneCasilla(celda.x, celda.y) &&
           CMapaCobertura::DarTipoTerreno(*mapa, celda.y, celda.x, clase.variante == 1) ==
               BOSQUE_CERRADO;
}

float CAnalisisPueblo::AlturaCasilla(const TCasilla& celda) const {
    // Without a height table the ground counts as flat at 0, so no cell rises above another:
    // AjustarPosicion finds no higher ground and BuscarAlturas lists nothing.
    return alturas ? alturas->DarAlturaCasilla(celda.x, celda.y) : 0.0f;
}

bool CAnalisisPueblo::LineaLibre(const TCasilla& desde, const TCasilla& hasta,
                                 const TClaseMovimiento& clase) const {
    return mapa->TrazarLinea(CentroCasilla(desde), CentroCasilla(hasta), clase, nullptr, false);
}

// Tries in order a better cell in the window of 21 by 21 around the middle, then, for a class that
// enters closed forest, a patch found earlier, then, for an access wider than 10, a step back
// towards the village. When nothing fits the middle stays.
TCasilla CAnalisisPueblo::AjustarPosicion(const TCasilla& medio, int32_t anchura,
                                          int clase) const {
    const TClaseMovimiento pasable = ClaseConexion(clase);
    const bool permiteBosque = (pasable.mascaraTerreno & (1u << BOSQUE_CERRADO)) == 0;
    // Higher ground in sight of the middle is better; a class that goes into the forest is
    // better hidden in it.
    const float altura = AlturaCasilla(medio);
    TCasilla mejor = medio;
    float mejorAltura = altura;
    bool mejorBosque = EsBosqueCerrado(medio, pasable);
    bool encontrado = false;
    TCasilla desde{medio.x - kRadioAjuste, medio.y - kRadioAjuste};
    TCasilla hasta{medio.x + kRadioAjuste, medio.y + kRadioAjuste};
    mapa->AjustarCasilla(&desde);
    mapa->AjustarCasilla(&hasta);
    for (int32_t x = desde.x; x <= hasta.x; x++) {
        for (int32_t y = desde.y; y <= hasta.y; y++) {
            const TCasilla celda{x, y};
            const bool bosque = EsBosqueCerrado(celda, pasable);
            // A class that may enter closed forest looks at forest cells alone, and the others at
            // cells outside it.
            if (bosque != permiteBosque || !mapa->EsCasillaTransitable(x, y, pasable)) {
                continue;
            }
            const float otra = AlturaCasilla(celda);
            // Height wins when it is more than 1 above the middle and above the best so far: from
            // a middle at 5, a cell at 5.8 fails, 6.5 is taken, and 6.3 no longer is. For a forest
            // class whose best cell is not in the forest yet, the first forest cell in sight wins
            // even if it is lower.
            const bool mejora = (otra > altura + kSubidaAjuste && otra > mejorAltura) ||
                                (permiteBosque && !mejorBosque);
            // Sight is traced last, for cells that would win, because it is asked of the map cell
            // by cell along a line.
            if (mejora && LineaLibre(celda, medio, pasable)) {
                mejor = celda;
                mejorAltura = otra;
                mejorBosque = bosque;
                encontrado = true;
            }
        }
    }
    if (encontrado) {
        return mejor;
    }
    if (permiteBosque) {
        return BosqueCercano(medio, pasable);
    }
    if (anchura > kAnchuraGiro) {
        // Forest classes have returned above, so this turn applies to classes that keep out of
        // closed forest.
        return GirarHaciaPueblo(medio, anchura, pasable);
    }
    return medio;
}

TCasilla CAnalisisPueblo::BosqueCercano(const TCasilla& medio,
                                        const TClaseMovimiento& clase) const {
    int64_t menor = kDistancia2BosqueInicial;
    TCasilla elegido = medio;
    for (const TPuntoCasilla& bosque : bosques) {
        const int64_t d = Distancia2(medio.x, medio.y, bosque.x, bosque.y);
        // The nearest patch in sight wins, and the first of equals stays. The starting bound of
        // 10000 leaves out patches 100 cells away or more before a line is traced.
        if (d < menor && LineaLibre(medio, TCasilla{bosque.x, bosque.y}, clase)) {
            menor = d;
            elegido = TCasilla{bosque.x, bosque.y};
        }
    }
    // The nearest patch still has to lie within 15 cells, 225 squared. One at 12 cells (144) is
    // taken; one at 20 (400) leaves the middle as it was.
    return menor < kDistancia2BosqueMaxima ? elegido : medio;
}

TCasilla CAnalisisPueblo::GirarHaciaPueblo(const TCasilla& medio, int32_t anchura,
                                           const TClaseMovimiento& clase) const {
    // A wide access stands back towards the village, where it narrows.
    const TVector2D centro = CentroCasilla(medio);
    const TVector2D hacia = posicion.Diferencia(centro);
    const float longitud = hacia.Modulo();
    // A middle exactly on the village's position gives no direction, and the division by the
    // length further down would be by zero.
    if (!(longitud > 0.0f)) {
        return medio;
    }
    // The step back grows with the width: 15 gives (15 - 10) * 0.6 = 3 cells, and 24 would give
    // 8.4 but is held at 7.
    const float distancia =
        std::min(static_cast<float>(anchura - kAnchuraGiro) * kFactorGiro, kDistanciaGiroMaxima);
    TVector2D salida = centro;
    if (!BuscarPosicionGirando(centro, hacia.Escalar(distancia / longitud), distancia,
                               kGiroMaximo, &salida, clase, *mapa, false)) {
        return medio;
    }
    return CasillaDe(salida);
}

// Takes an accessible cell near the middle without weighing height, forest or width, so it needs
// neither the village nor the forest patches. When the search finds none, the middle stays.
TCasilla CAnalisisPueblo::AjustarPosicionParcial(const TCasilla& medio, int clase) const {
    const TClaseMovimiento pasable = ClaseConexion(clase);
    TVector2D punto = CentroCasilla(medio);
    if (!BuscarCasillaAccesibleCercana(pasable.mascaraCasilla, pasable.mascaraTerreno, false,
                                       *mapa, &punto)) {
        return medio;
    }
    return CasillaDe(punto);
}

// --- state 4: merging ---

bool CAnalisisPueblo::FusionarAccesos() {
    // The classes' order makes the earlier access the one that stays: a path access before any
    // other, then forest, shore, and forest and shore.
    static constexpr int kOrdenOtras[] = {VARIANTE_BOSQUE_ORILLA, VARIANTE_ORILLA,
                                          VARIANTE_BOSQUE, VARIANTE_CAMINO};
    const TClaseMovimiento pasable = ClaseAnalisis();
    // Accesses are marked first and removed at the end, so the indices of the loops stay valid
    // while they run.
    std::vector<uint8_t> quitados[kNumVariantesEnlace];
    for (int lista = 0; lista < kNumVariantesEnlace; lista++) {
        quitados[lista].assign(ternas[lista].size(), 0);
    }
    for (int lista = 0; lista < kNumVariantesEnlace; lista++) {
        for (size_t i = 0; i < ternas[lista].size(); i++) {
            // An access that has been merged away takes no others with it. With A near B and B
            // near C but A far from C, A removes B, and C stays.
            if (quitados[lista][i]) {
                continue;
            }
            const TCasilla medio{ternas[lista][i].x3, ternas[lista][i].y3};
            for (int otra : kOrdenOtras) {
                for (size_t j = 0; j < ternas[otra].size(); j++) {
                    // An access removes only those after it, by class and then by place in the
                    // list. This keeps a pair from removing each other and an access from removing
                    // itself.
                    const bool posterior = otra > lista || (otra == lista && j > i);
                    const TCasilla otro{ternas[otra][j].x3, ternas[otra][j].y3};
                    if (posterior && !quitados[otra][j] &&
                        Distancia2(medio.x, medio.y, otro.x, otro.y) <= kDistancia2Fusion &&
                        LineaLibre(medio, otro, pasable)) {
                        quitados[otra][j] = 1;
                    }
                }
            }
        }
    }
    for (int lista = 0; lista < kNumVariantesEnlace; lista++) {
        // Moves the kept accesses forward within the same vector. escrito does not pass i, so
        // nothing is overwritten before it is read, and the order stays.
        size_t escrito = 0;
        for (size_t i = 0; i < ternas[lista].size(); i++) {
            if (!quitados[lista][i]) {
                ternas[lista][escrito++] = ternas[lista][i];
            }
        }
        ternas[lista].resize(escrito);
    }
    return true;
}

// --- save and load ---

int CAnalisisPueblo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        End();
        // Bound before the block is read, because the regions are read with the world and
        // CargaValida tests cells on the map. The pointers themselves are not in the file; without
        // a map SerializarPropio refuses the load.
        mundo = contexto ? contexto->DarMundo() : nullptr;
        mapa = mundo ? &mundo->DarMapa() : nullptr;
        alturas = mundo ? &mundo->DarAlturasTerreno() : nullptr;
        pueblo = nullptr;
    }
    const int resultado = SerializarPropio(archivo, contexto);
    if (cargando) {
        if (resultado == 0) {
            inicializado = true;
        } else {
            // Called directly, since End does nothing while inicializado is false, and the flag is
            // set only after a load that succeeded. This drops whatever was read before the
            // failure.
            Liberar();
            return 1;
        }
    }
    return resultado;
}

namespace {

// A frontier array: a count, then every grid cell's column and row.
int SerializarFrontera(CArchivo* archivo, CListaSectores* frontera) {
    constexpr int64_t kBytesCelda = 8;
    int32_t cuenta = frontera->DarNumElementos();
    if (archivo->SerializarEntero(&cuenta) != 0) {
        return 1;
    }
    // The count comes from the file and is tested before a cell is read, at 8 bytes per cell for
    // its two 32-bit integers. The array is started afresh, so nothing from before mixes with what
    // is read.
    if (!archivo->Escribiendo() && (!CuentaLegible(archivo, cuenta, kBytesCelda) ||
                                    frontera->Init(kPasoFronteras, kPasoFronteras) != 0)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        TCelda celda = archivo->Escribiendo() ? (*frontera)[i] : TCelda{};
        if (archivo->SerializarEntero(&celda.x) != 0 || archivo->SerializarEntero(&celda.z) != 0) {
            return 1;
        }
        if (!archivo->Escribiendo() && frontera->Insertar(celda, -1) != 0) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

// One sequence serves both directions, so the order here is the file's layout: moving, adding or
// leaving out a field makes existing saved games unreadable. After a failure resultado stays set
// and the items that follow are skipped.
int CAnalisisPueblo::SerializarPropio(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The lists are written in this fixed order and not by index, so the order is part of the
    // layout as well.
    static constexpr int kListasPuntos[] = {PUNTOS_MIRADORES, PUNTOS_ALTURAS_LEJANAS,
                                            PUNTOS_ALTURAS_CERCANAS, PUNTOS_AREA_PUEBLO,
                                            PUNTOS_TORRES};
    int resultado = SaltarBloqueArchivo(archivo);
    for (auto& lista : ternas) {
        resultado = resultado != 0 ? 1 : SerializarTernasCasillas(archivo, &lista);
    }
    for (int indice : kListasPuntos) {
        resultado = resultado != 0 ? 1 : SerializarPuntosCasilla(archivo, &puntos[indice]);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &valor1);
    SerializarSiOk32(archivo, contexto, &resultado, &valor2);
    resultado = resultado != 0 ? 1 : SerializarRegionesPueblo(archivo, mundo, &regiones);
    resultado = resultado != 0 ? 1 : SerializarPunto(archivo, &posicion);
    for (int32_t* campo : {&casilla.x, &casilla.y, &casillaRejilla.x, &casillaRejilla.z}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &mascaraCasillas);
    SerializarSiOk32(archivo, contexto, &resultado, &mascaraTerrenos);
    resultado = resultado != 0 ? 1 : archivo->SerializarByte(reinterpret_cast<char*>(&palabra));
    for (CListaSectores& frontera : fronteras) {
        resultado = resultado != 0 ? 1 : SerializarFrontera(archivo, &frontera);
    }
    resultado = resultado != 0 ? 1 : SerializarPuntosCasilla(archivo, &candidatos);
    resultado = resultado != 0 ? 1 : SerializarPuntosCasilla(archivo, &bosques);
    // Not in the file: the count is taken from the list just read, so the two cannot disagree.
    numBosques = static_cast<int32_t>(bosques.size());
    // The grid is absent before the set-up and after its last stage, so a flag tells whether one
    // follows. On a load the value read from the file replaces the one set here.
    bool conRejilla = rejilla.EstaInicializada();
    resultado = resultado != 0 ? 1 : archivo->SerializarBool(&conRejilla);
    if (resultado == 0 && conRejilla) {
        resultado = rejilla.Serializar(archivo, contexto);
    } else if (!archivo->Escribiendo()) {
        rejilla.End();
    }
    SerializarFinitosSiOk(archivo, &resultado, {&alcance, &decaimiento, &umbralAccesos, &umbralArea});
    for (int32_t* campo : {&estado, &pasoConexiones, &pasoAccesos, &pasoMiradores, &pasoTorres}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    // Tested once the fields are in, because the frontiers come before the grid in the file and
    // are checked against it. The map is tested first, as CargaValida uses it without asking.
    if (resultado == 0 && !archivo->Escribiendo() && (!mapa || !CargaValida())) {
        return 1;
    }
    return resultado != 0 ? 1 : SaltarBloqueArchivo(archivo);
}

// Needs mapa set. The end state itself is accepted, since a finished analysis can be saved too.
bool CAnalisisPueblo::CargaValida() const {
    // The sub-steps pick a connection class: one past the classes would read beyond them.
    if (estado < 0 || estado > kEstadoFinAnalisisPueblo || pasoConexiones < 0 ||
        pasoConexiones >= kNumVariantesEnlace || pasoAccesos < 0 ||
        pasoAccesos >= kNumVariantesEnlace || pasoMiradores < 0 || pasoTorres < 0) {
        return false;
    }
    // The windows around the village's cell and the cells of the frontiers must lie where the
    // stages can walk them.
    if (!mapa->ContieneCasilla(casilla.x, casilla.y)) {
        return false;
    }
    for (const CListaSectores& frontera : fronteras) {
        for (int i = 0; i < frontera.DarNumElementos(); i++) {
            // PruebaSalida and SeUneAlGrupo look these cells up as sectors, so one frontier cell
            // outside the grid read from the file refuses the whole load.
            if (!rejilla.TieneSector(frontera[i].x, frontera[i].z)) {
                return false;
            }
        }
    }
    return true;
}

// Gathering point, lookouts, raised ground, towers and regions.

namespace {

// The gathering point: the reach's threshold, the window around the village's cell (side, half
// side) and the half side of the square whose marked cells a cell counts.
constexpr float kUmbralReunion = 5.0f;
// With half of 30 the window runs from 30 cells before the village's cell to 29 after it on both
// axes.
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
    // The kind is compared by address below, so the name asked for has to be interned first; the
    // same letters stored elsewhere would match nothing.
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
            // Reach is the largest coordinate in absolute value, not a length: corners (3, -4) and
            // (-2, 1) give 4.
            alcanceDefinicion =
                std::max({alcanceDefinicion, std::fabs(esquina.x), std::fabs(esquina.y)});
        }
        // The first definition of the kind is taken even with reach 0; after that a strictly
        // larger one is needed.
        if (!mayor || alcanceDefinicion > mayorAlcance) {
            mayor = definicion;
            mayorAlcance = alcanceDefinicion;
        }
    }
    return mayor;
}

TVector2D PuntoDeCasilla(int32_t x, int32_t y) {
    // The cell's low corner, without the half cell that LlegaAlPueblo adds to start from the
    // middle.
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

namespace {

// The marks of the gathering point's window of map cells: [column][row] from its origin.
class CVentanaReunion {
public:
    explicit CVentanaReunion(const TCasilla& origen)
        : origen(origen), marcas(static_cast<size_t>(kLadoReunion) * kLadoReunion, 0) {}

    // Map cells outside the window are left out.
    void Poner(const TCasilla& celda, bool marcada) {
        const int32_t c = celda.x - origen.x;
        const int32_t f = celda.y - origen.y;
        if (Dentro(c, f)) {
            marcas[Indice(c, f)] = marcada ? 1 : 0;
        }
    }
    // Window cells outside it count as unmarked.
    bool Marcada(int32_t c, int32_t f) const { return Dentro(c, f) && marcas[Indice(c, f)]; }
    // The marked cells of the square around the window cell.
    int32_t Contar(int32_t c, int32_t f) const {
        // A full square counts 11 by 11 = 121 cells. What lies outside the window adds nothing, so
        // cells near its edge come out lower than equally open ground further in.
        int32_t cuenta = 0;
        for (int32_t i = c - kMitadCuentaReunion; i <= c + kMitadCuentaReunion; i++) {
            for (int32_t j = f - kMitadCuentaReunion; j <= f + kMitadCuentaReunion; j++) {
                cuenta += Marcada(i, j) ? 1 : 0;
            }
        }
        return cuenta;
    }
    const TCasilla& DarOrigen() const { return origen; }

private:
    static bool Dentro(int32_t c, int32_t f) {
        // Both bounds have to be tested before Indice is used: row 60 of column 0 would give index
        // 60, which is row 0 of column 1.
        return c >= 0 && f >= 0 && c < kLadoReunion && f < kLadoReunion;
    }
    static size_t Indice(int32_t c, int32_t f) {
        return static_cast<size_t>(c) * kLadoReunion + static_cast<size_t>(f);
    }

    TCasilla origen;
    std::vector<uint8_t> marcas;
};

}  // namespace

bool CAnalisisPueblo::BuscarPuntoReunion() {
    // Picks the reached cell with the most reached cells around it, which favours the inside of
    // open ground over narrow ways. The grid is reset first because the access stage has left
    // values of its exit tests in it. PrepararMiradores later reads the reach spread here, so this
    // stage has to come before the lookouts.
    rejilla.Reiniciar();
    PropagarAlcance(0, kUmbralReunion, nullptr);
    std::vector<TPuntoCasilla> alcanzadas;
    CasillasAlcanzadas(&alcanzadas);
    CVentanaReunion ventana(TCasilla{casilla.x - kMitadReunion, casilla.y - kMitadReunion});
    for (const TPuntoCasilla& celda : alcanzadas) {
        ventana.Poner(TCasilla{celda.x, celda.y}, true);
    }
    // The gathering point is no place on the village itself.
    for (const TCasilla& celda : CasillasHuella()) {
        // Has to follow the marking above, or the reach would mark the village's cells again.
        ventana.Poner(celda, false);
    }
    int32_t mejor = 0;
    // The village's centre is the answer when no cell of the window is marked.
    TPuntoCasilla punto = Truncar(pueblo->DarCentro());
    for (int32_t c = 0; c < kLadoReunion; c++) {
        for (int32_t f = 0; f < kLadoReunion; f++) {
            const int32_t cuenta = ventana.Marcada(c, f) ? ventana.Contar(c, f) : 0;
            // Strictly more is needed, so of equal cells the first by column and then by row wins
            // and the same ground gives the same point.
            if (cuenta > mejor) {
                mejor = cuenta;
                punto = TPuntoCasilla{ventana.DarOrigen().x + c, ventana.DarOrigen().y + f};
            }
        }
    }
    valor1 = punto.x;
    valor2 = punto.y;
    return true;
}

std::vector<TCasilla> CAnalisisPueblo::CasillasHuella() const {
    std::vector<TCasilla> celdas;
    const TDefEstructura* definicion = pueblo->DarDefEstructura();
    // Without a definition or its cell table the footprint is empty, and the gathering point may
    // then fall on the village's cells.
    if (!definicion || !definicion->casillas.EsValida()) {
        return celdas;
    }
    // Where the village's own stamp put them, turned as it stands.
    const CMatriz2D<bool>& ocupadas = definicion->casillas;
    const int filas = ocupadas.DarFilas();
    const int columnas = ocupadas.DarColumnas();
    for (int i = 0; i < filas; i++) {
        for (int j = 0; j < columnas; j++) {
            if (ocupadas[i][j]) {
                const TCasillaEstructura celda = pueblo->CasillaDeRejilla(i, j, filas, columnas);
                celdas.push_back(TCasilla{celda.x, celda.z});
            }
        }
    }
    return celdas;
}

// --- state 5: lookout points ---

bool CAnalisisPueblo::BuscarMiradores() {
    // The first call prepares coverage and candidates, and each later one picks a single lookout.
    // The stage ends with the call that finds none, so its length depends on the ground. The
    // counter stays at 1 until Vaciar.
    if (pasoMiradores == 0) {
        pasoMiradores = 1;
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
    // The coverage is cleared before the village's and the accesses' surroundings are marked as
    // seen; a lookout is then valued for what it adds to them. The grid must still hold the reach
    // from BuscarPuntoReunion, because the next step turns those values into a large negative one.
    puntos[PUNTOS_MIRADORES].clear();
    // The village's own reach is no place to look out from.
    rejilla.PonerValor(true, kValorAlcancePueblo);
    (void)cobertura.Marcar(TCelda{casilla.x, casilla.y}, kRadioVista);
    for (int clase = 0; clase < kNumVariantesEnlace; clase++) {
        for (const TTernaCasillas& acceso : ternas[clase]) {
            // Every access found lies on the map; a loaded one may not.
            const TCasilla medio{acceso.x3, acceso.y3};
            if (!mapa->ContieneCasilla(medio.x, medio.y)) {
                continue;
            }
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
        // The list gives sector centres, and a sector that was reached can still have a centre the
        // class may not enter.
        if (mapa->EsCasillaTransitable(centro.x, centro.z, clase)) {
            candidatos.push_back(TPuntoCasilla{centro.x, centro.z});
        }
    }
    (void)cobertura.GuardarCopia();
}

// Picks the candidate with the best mix of nearness to an access and newly seen ground, then adds
// its view to the saved coverage. Candidates that see too little are dropped on the way, so the
// list shrinks from call to call. Returns false when none is left to pick.
bool CAnalisisPueblo::ElegirMirador() {
    size_t quedan = 0;
    // One past the end stands for no choice. The list can only get shorter, so the test after the
    // resize recognises this value, also for an empty list.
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
        // A sector value of 10 with 150 new cells scores 5 * 10 + 150 = 200, ahead of a value of 2
        // with 180 cells, which scores 190.
        const float valor = kPesoValorMirador * (sector ? sector->valor : 0.0f) +
                            static_cast<float>(vistas);
        // Survivors move to the front of the same list while it is read; quedan never runs ahead
        // of the element being read.
        candidatos[quedan++] = candidato;
        if (valor > mejor) {
            mejor = valor;
            // The index counts in the shortened list, where the survivor has just been put, not in
            // the old one.
            elegido = quedan - 1;
        }
    }
    candidatos.resize(quedan);
    (void)cobertura.RestaurarCopia();
    if (elegido >= candidatos.size()) {
        return false;
    }
    // Its view goes into the saved copy, so the next call counts only ground it does not see. That
    // pushes the lookouts apart and also drops this candidate, which has nothing new left to see.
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
    const float suelo = AlturaCasilla(casilla);
    const TClaseMovimiento clase = ClaseAnalisis();
    // From -30 to +27 in steps of 3 makes 20 values per axis, 400 cells at most, before the circle
    // cuts off the corners.
    for (int32_t x = casilla.x - kRadioAlturas; x < casilla.x + kRadioAlturas; x += kPasoAlturas) {
        for (int32_t y = casilla.y - kRadioAlturas; y < casilla.y + kRadioAlturas;
             y += kPasoAlturas) {
            const int32_t dx = x - casilla.x;
            const int32_t dy = y - casilla.y;
            // The tests go from the cheapest to the dearest, and the height is asked for cells
            // that can be entered.
            if (dx * dx + dy * dy > kRadioAlturas * kRadioAlturas ||
                !mapa->EsCasillaTransitable(x, y, clase) ||
                !(AlturaCasilla(TCasilla{x, y}) > suelo + kDesnivelAlturas)) {
                continue;
            }
            // A first search is kept to the window around the village: a cell whose way stays
            // inside it is near ground. The window has to be set again for each cell, because the
            // second search lifts it.
            busqueda.PonerArea(casilla.x - kRadioAlturas, casilla.y - kRadioAlturas,
                               casilla.x + kRadioAlturas, casilla.y + kRadioAlturas);
            if (LlegaAlPueblo(&busqueda, x, y)) {
                cercanas.push_back(TPuntoCasilla{x, y});
                continue;
            }
            busqueda.QuitarArea();
            // Reached only by leaving the window, the cell counts as far ground. One with no way
            // at all goes into neither list.
            if (LlegaAlPueblo(&busqueda, x, y)) {
                lejanas.push_back(TPuntoCasilla{x, y});
            }
        }
    }
    return true;
}

bool CAnalisisPueblo::LlegaAlPueblo(CBusquedaCamino* busqueda, int32_t x, int32_t y) const {
    // Starts from the middle of the cell and uses the masks of the analysis. The goal is the
    // village's own position, which Avanzar frees during this stage by lifting the village's mark.
    const TVector2D desde{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    return busqueda->ExisteCamino(desde, posicion, mascaraCasillas, mascaraTerrenos, palabra,
                                  UINT32_MAX, nullptr, 0);
}

// --- tower candidates ---

void CAnalisisPueblo::ConstruirGruposTorre() {
    gruposTorre.clear();
    for (const TTernaCasillas& acceso : ternas[VARIANTE_CAMINO]) {
        const TVector2D primero = PuntoDeCasilla(acceso.x1, acceso.y1);
        const TVector2D segundo = PuntoDeCasilla(acceso.x2, acceso.y2);
        const TVector2D medio = PuntoDeCasilla(acceso.x3, acceso.y3);
        std::vector<TNodoTorre> grupo;
        // Seen from the village, an access of up to 45 degrees gets one candidate at its middle. A
        // wider one gets two, each halfway between the middle and an end: ends (10, 0) and (30, 0)
        // with middle (20, 0) give (15, 0) and (25, 0).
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
    // An end on the village's position has no direction; 0 stands for a narrow access and so leads
    // to a single candidate.
    if (!(largos > 0.0f)) {
        return 0.0f;
    }
    return ArcoCoseno(u.ProductoEscalar(v) / largos);
}

// --- state 7: tower places ---

bool CAnalisisPueblo::ColocarTorres() {
    // The path searches take a call of their own, and the places are tried in the next one. That
    // second call relies on the paths and on nodosAlcanzables left by the first.
    if (pasoTorres == 0) {
        pasoTorres = 1;
        BuscarCaminosTorre();
        return false;
    }
    std::vector<TPuntoCasilla>& torres = puntos[PUNTOS_TORRES];
    // The places are tested with the furthest-reaching tower and garrison definitions, not with
    // the one that may be built there later.
    const TDefEstructura* torre = MayorDefinicion("TORRE_DEFENSA");
    const TDefEstructura* guarnicion = MayorDefinicion("GUARNICION");
    torres.clear();
    // The placement test lets any tower through without both definitions: no places then.
    if (nodosAlcanzables == 0 || !torre || !guarnicion) {
        return true;
    }
    const TFormaColocacion formaTorre = DarFormaColocacion(torre);
    const TFormaColocacion formaGuarnicion = DarFormaColocacion(guarnicion);
    // The distance is the outer loop: every candidate is tried at 8 before one is tried at 7. A
    // candidate that has its place is not tried again.
    for (float distancia : kDistanciasTorre) {
        for (std::vector<TNodoTorre>& grupo : gruposTorre) {
            for (TNodoTorre& nodo : grupo) {
                if (nodo.alcanzable && !nodo.colocado) {
                    nodo.colocado = ProbarNodoTorre(nodo, distancia, formaTorre, formaGuarnicion);
                }
            }
        }
        // A placed candidate adds exactly one point, so as many points as reachable candidates
        // means that nothing is left to try at shorter distances.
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
            // Cleared before the reachability test, so a candidate without a way does not keep an
            // old path.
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
                                      const TFormaColocacion& torre,
                                      const TFormaColocacion& guarnicion) {
    // Back from the candidate towards the village, in steps of kPasoTorre along the path from
    // the point that lies the distance before its end.
    float recorrido = 0.0f;
    bool empezado = false;
    float t = 0.0f;
    // Walks the path backwards, from the last point to the first, one stretch per turn. A path of
    // one point or none has no stretch, and the loop does not run.
    for (size_t i = nodo.camino.size(); i-- > 1;) {
        const TVector2D& desde = nodo.camino[i];
        const TVector2D tramo = nodo.camino[i - 1].Diferencia(desde);
        const float largo = tramo.Modulo();
        // Repeated points make a stretch without length, and t / largo would divide by zero.
        if (!(largo > 0.0f)) {
            continue;
        }
        if (!empezado) {
            // Skips stretches until the distance is used up. A path no longer than the distance is
            // skipped whole and the method returns false; a shorter distance may still succeed in
            // a later round.
            if (!(recorrido + largo > distancia)) {
                recorrido += largo;
                continue;
            }
            empezado = true;
            // With stretches of 5 and 6 from the end and distance 8, the first is skipped, and the
            // second starts at 8 - 5 = 3 and tries 3, 4, 5 and 6.
            t = distancia - recorrido;
        }
        for (; t <= largo; t += kPasoTorre) {
            const TVector2D punto = desde.Sumar(tramo.Escalar(t / largo));
            if (ProbarLugarTorre(punto, torre, guarnicion)) {
                return true;
            }
        }
        // Carries the step over the bend: after 6 on a stretch of length 6, t is 7, and the next
        // stretch starts at 1, so the points stay one unit apart along the path.
        t -= largo;
    }
    return false;
}

// Tries the exact point first and then the middles of the cells in a small spiral around it. Each
// true goes with one point added to the list, which ColocarTorres relies on when it compares the
// counts.
bool CAnalisisPueblo::ProbarLugarTorre(const TVector2D& punto,
                                       const TFormaColocacion& torre,
                                       const TFormaColocacion& guarnicion) {
    std::vector<TPuntoCasilla>& torres = puntos[PUNTOS_TORRES];
    if (mapa->PuedeColocarTorreGuarnicion(punto, 0.0f, &torre, pueblo, &guarnicion)) {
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
        if (mapa->PuedeColocarTorreGuarnicion(lugar, 0.0f, &torre, pueblo, &guarnicion)) {
            torres.push_back(TPuntoCasilla{x, y});
            return true;
        }
    }
    return false;
}

// --- state 9: village regions ---

bool CAnalisisPueblo::BuscarRegiones() {
    regiones.clear();
    // Sets a temporary bit in the map's own cells, which RegionDelPueblo reads for the regions of
    // each planner. The loop must therefore not be left early without clearing it.
    MarcarAreaPueblo(true);
    CIteradorLista<CPlanificadorRegiones*> it;
    mundo->DarGestorCaminos().IniciarRecorrido(&it);
    for (; !it.Terminado(); it.Siguiente()) {
        CPlanificadorRegiones* planificador = it.DarElemento();
        TRegionesClase entrada{planificador->DarClase(), {}};
        // Each region is looked at once per planner.
        planificador->NuevaMarcaVisita();
        for (const TPuntoCasilla& celda : puntos[PUNTOS_AREA_PUEBLO]) {
            // A leaf the class cannot enter anywhere is no region: nothing could find it again.
            TNodoRegion* hoja = planificador->DarRegion(celda.x, celda.y);
            if (!hoja || !hoja->region || planificador->EstaMarcado(hoja)) {
                continue;
            }
            if (RegionDelPueblo(*hoja)) {
                entrada.regiones.push_back(hoja);
            }
            // Marked whether it was accepted or not: many cells of the area lie in the same
            // region, and a refused one would otherwise be counted again for each of them.
            planificador->Marcar(hoja);
        }
        // Stored even when no region was accepted, so a planner's class can be found in the list
        // with nothing in it.
        regiones.push_back(std::move(entrada));
    }
    // Takes the same list of cells as the marking did, so puntos must not change in between, or
    // some cells would keep the bit.
    MarcarAreaPueblo(false);
    return true;
}

void CAnalisisPueblo::MarcarAreaPueblo(bool marcar) {
    for (const TPuntoCasilla& celda : puntos[PUNTOS_AREA_PUEBLO]) {
        // The area found lies on the map; a loaded one may not.
        if (!mapa->ContieneCasilla(celda.x, celda.y)) {
            continue;
        }
        uint32_t& palabra0 = mapa->DarCasilla(celda.x, celda.y).palabra[0];
        // Changes this one bit and leaves the rest of the word as it is, since the passability
        // flags share it.
        palabra0 = marcar ? palabra0 | kBitAreaPueblo : palabra0 & ~kBitAreaPueblo;
    }
}

// A region belongs to the village when at least a quarter of its rectangle is impassable, built on
// or part of the village's area. Here y1 is the low edge and y0 the high one, and both high edges
// are left out.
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
    // Taken from the whole rectangle although the count stops at the map's edge, so what lies
    // outside counts as free. An 8 by 8 region has 64 cells and needs 16.
    const int64_t area = int64_t{hoja.x1 - hoja.x0} * (hoja.y0 - hoja.y1);
    return 4 * ocupadas >= area;
}

/*
 * Finds a path between two points by walking straight at the goal and, where the walk is stopped,
 * following the obstacle's outline in competing branches. PrepararBusqueda sets the movement
 * class, limits and marks; Ejecutar makes the first walk, then keeps taking the cheapest open
 * branch and passing it to Seguir, which calls Recta to try the goal again and queue further
 * branches. Branches and their trail cells live in one pool, linked from child to parent.
 * AnteponerRamas therefore has to read the path before Acabar releases that pool.
 * CBuscadorCasillas wraps this machinery into a single call.
 */
#include "map/BuscadorCasillas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr int kTamBloqueBusqueda = 4096;
constexpr uint32_t kMascaraCasillaDefecto = 705;  // NOPASABLE, PENDIENTE2, PENDIENTE3, PUENTE
constexpr uint32_t kMascaraTerrenoCasillas = 324; // AGUA_PROFUNDA, BOSQUE_CERRADO, BLOQUEADO

bool Iguales(const TCasilla& a, const TCasilla& b) {
    return a.x == b.x && a.y == b.y;
}

// Cell and wall must both match: the same cell kept to another wall is a different step.
bool Iguales(const TPasoContorno& a, const TPasoContorno& b) {
    return Iguales(a.casilla, b.casilla) && Iguales(a.muro, b.muro);
}

int64_t DistanciaCuadrado(const TCasilla& a, const TCasilla& b) {
    int64_t dx = a.x - b.x;
    int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The cell of a point the search made or checked already.
TCasilla CeldaDe(const TVector2D& p) {
    TCasilla c;
    CasillaDePunto(p, &c);
    return c;
}

// The cell's low corner, not its middle: cell (3,5) gives (3.0, 5.0), where CentroCasilla gives
// (3.5, 5.5).
TVector2D EsquinaDe(const TCasilla& c) {
    return CrearVector2D(static_cast<float>(c.x), static_cast<float>(c.y));
}

bool Coinciden(const TVector2D& a, const TVector2D& b) {
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.z - b.z) <= 1e-6f;
}

}  // namespace

// The order is a contract: neighbouring entries are one eighth turn apart, and entry e of the
// four-way table equals entry 2e here. DireccionOrtogonal and RumboMuro return indices into the
// four-way table.
const TCasilla kVecinos8[8] = {{0, 1},   {1, 1},   {1, 0},  {1, -1},
                               {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
const TCasilla kVecinos4[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

// From (4,4) a wall at (4,3) gives 2. A wall that is not an orthogonal neighbour gives 0, the same
// answer as a wall at (0,1) from the cell.
int RumboMuro(const TCasilla& actual, const TCasilla& muro) {
    for (int e = 0; e < 4; e++) {
        if (Iguales(Sumar(actual, kVecinos4[e]), muro)) {
            return e;
        }
    }
    return 0;
}

// The remainder is taken twice because C++ keeps the sign of a negative one: start 0, k 1, lado 0
// and 8 turns give -1, then 7.
int Girar(int inicio, int k, int lado, int vueltas) {
    int indice = lado ? inicio + k : inicio - k;
    return ((indice % vueltas) + vueltas) % vueltas;
}

TVector2D CentroCasilla(const TCasilla& c) {
    return CrearVector2D(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f);
}

// The longer axis decides, and a tie goes to the second one: (5,-2) gives 1, (3,3) gives 0, and
// (0,0) falls through to 2.
int DireccionOrtogonal(int dx, int dy) {
    if (std::abs(dy) < std::abs(dx)) {
        return dx > 0 ? 1 : 3;
    }
    return dy > 0 ? 0 : 2;
}

// The radius is taken off each axis first and never leaves less than 0. Offsets 5 and 2 cost five
// straight steps plus two diagonal extras; with radius 1 they become 4 and 1. Widening before the
// subtraction keeps far cells from overflowing.
int64_t DistanciaOctil(const TCasilla& a, const TCasilla& b, int radio) {
    int64_t dx = std::max<int64_t>(0, std::abs(static_cast<int64_t>(a.x) - b.x) - radio);
    int64_t dy = std::max<int64_t>(0, std::abs(static_cast<int64_t>(a.y) - b.y) - radio);
    return kCosteDiagonalExtra * std::min(dx, dy) + kCostePasoRecto * std::max(dx, dy);
}

// One pass that drops a middle point whenever its neighbours see each other. The first and last
// points are never removed. A true result means another pass may find more, which is why
// BuscarCamino repeats it.
bool AtajarPuntos(CListaPuntos* puntos, const CMapaLogico* mapa, const TClaseMovimiento& clase,
                  bool permitirSalir) {
    if (!puntos || puntos->DarNumElementos() < 3) {
        return false;
    }
    bool quitado = false;
    CListaPuntos::TNodo* a = puntos->DarCabeza();
    CListaPuntos::TNodo* c = a->siguiente->siguiente;
    while (c) {
        // Matching ends mean the path went out and came back, so the middle point goes without
        // asking the map.
        if (Coinciden(a->elemento, c->elemento) ||
            mapa->TrazarLinea(a->elemento, c->elemento, clase, nullptr, permitirSalir)) {
            puntos->QuitarNodo(c->anterior);
            quitado = true;
        } else {
            // With points P0 to P3, if P0 cannot see P2 then P1 becomes the anchor and is tried
            // against P3. After a removal the anchor stays and is tried against the next point.
            a = c->anterior;
        }
        c = c->siguiente;
    }
    return quitado;
}

// --- the shared machinery ---

void CBusquedaContorno::IniciarMotor(const CMapaLogico* nuevoMapa) {
    TerminarMotor();
    mapa = nuevoMapa;
    // Needs the map set just above, since the area is cut to its size.
    QuitarAreaMotor();
    contadorPasos = 0;
    limitePasos = 0xFFFFFFFFu;
    dentroLimite = true;
    radioCuadrado = 0;
    radio = 0;
    mejor = nullptr;
    zonaInicio = inicioBloqueado = false;
    palabraInicio = 0;
    conRastros = true;
}

// Branches go first, then the marks, so that PrepararBusqueda builds the marks again at the size
// of the next map.
void CBusquedaContorno::TerminarMotor() {
    Acabar();
    pisadas.End();
    muros.End();
    mapa = nullptr;
}

// The far ends are exclusive: on a map 64 wide, -5 to 70 becomes 0 to 64. Without a map the area
// is empty.
void CBusquedaContorno::PonerAreaMotor(int x0, int z0, int x1, int z1) {
    // Each axis by itself: a start below 0 becomes 0, an end past the map is cut to it; what is
    // left may be empty.
    areaX0 = std::max(x0, 0);
    areaZ0 = std::max(z0, 0);
    areaX1 = std::min(x1, mapa ? mapa->DarAncho() : 0);
    areaZ1 = std::min(z1, mapa ? mapa->DarAlto() : 0);
}

void CBusquedaContorno::QuitarAreaMotor() {
    PonerAreaMotor(0, 0, mapa ? mapa->DarAncho() : 0, mapa ? mapa->DarAlto() : 0);
}

// False only when the marks could not be allocated. They are kept between searches, and Ejecutar
// clears just the part it uses.
bool CBusquedaContorno::PrepararBusqueda(const TVector2D& inicio,
                                         const TClaseMovimiento& claseBusqueda, uint32_t limite,
                                         int32_t nuevoRadioCuadrado, bool nuevosRastros) {
    // Assigned first because PalabraDe reads the variant from it.
    clase = claseBusqueda;
    TCasilla c = CeldaDe(inicio);
    inicioBloqueado = !mapa->EsPuntoTransitable(inicio, clase.mascaraCasilla,
                                                clase.mascaraTerreno, clase.variante != 0);
    // A search from a blocked point may cross cells blocked in the same way as the start. The
    // start's word is the reference, or 0 when the point is off the map.
    zonaInicio = inicioBloqueado;
    palabraInicio = inicioBloqueado && mapa->ContienePunto(inicio) ? PalabraDe(c) : 0;
    limitePasos = limite;
    contadorPasos = 0;
    dentroLimite = true;
    // A negative radius counts as none.
    radioCuadrado = std::max(nuevoRadioCuadrado, 0);
    // Rounded down, so a squared radius of 10 gives 3. The estimate uses this value, while Llega
    // compares with the exact square.
    radio = static_cast<int32_t>(std::sqrt(static_cast<double>(radioCuadrado)));
    conRastros = nuevosRastros;
    if (pisadas.EsValida() && muros.EsValida()) {
        return true;
    }
    return pisadas.Init(mapa->DarAncho(), mapa->DarAlto()) == 0 &&
           muros.Init(mapa->DarAncho(), mapa->DarAlto()) == 0;
}

CBusquedaContorno::TResultado CBusquedaContorno::Ejecutar(const TCasilla& inicio,
                                                           const TCasilla& objetivo) {
    meta = objetivo;
    llegada = objetivo;
    mejor = nullptr;
    // Clearing the area is enough, because marks are set and read only inside it.
    if (areaX0 < areaX1 && areaZ0 < areaZ1) {
        pisadas.LimpiarRectangulo(areaX0, areaZ0, areaX1, areaZ1);
        muros.LimpiarRectangulo(areaX0, areaZ0, areaX1, areaZ1);
    }
    // The pool starts without blocks; a carve that finds no memory gives null, and the search
    // goes without that branch or trail cell.
    (void)pool.Init(kTamBloqueBusqueda, true);
    // The list holds pointers to branches in the pool, so none may be carried over from an earlier
    // run.
    abiertas.Vaciar();

    TResultado resultado;
    // When this first walk arrives no branch is ever taken, and the path is just the two end
    // points.
    resultado.llegado = Recta(inicio, true, nullptr, nullptr);
    while (!resultado.llegado) {
        TRamaCasillas* rama = TomarRama();
        if (!rama) {
            break;
        }
        // Recorded before following, so on arrival the result already names the branch whose
        // parents lead back to the start.
        resultado.ultima = rama;
        resultado.llegado = Seguir(rama);
    }
    resultado.mejor = mejor;
    return resultado;
}

// Open list and best branch both point into the pool, so they are dropped along with it. Branch
// pointers in a TResultado are no longer valid after this.
void CBusquedaContorno::Acabar() {
    abiertas.Vaciar();
    pool.Liberar();
    mejor = nullptr;
}

// Walks the trail backwards, from the last cell through the parents, and puts each cell in front,
// so the list ends up in travel order. Equal steps in a row are merged: before a goal in (5,5),
// the cells (4,5), (3,5), (3,4) leave only the centres of (3,4) and (3,5). Cells crossed by a
// straight walk are not in the trail, so a step may span many cells.
void CBusquedaContorno::AnteponerRamas(const TRamaCasillas* rama, CListaPuntos* puntos) {
    bool hayReferencia = puntos->DarNumElementos() > 0;
    TCasilla referencia = hayReferencia ? CeldaDe(puntos->DarCabeza()->elemento)
                                        : TCasilla{};
    // Matches no step between neighbouring cells, so nothing is merged before a real step has been
    // seen.
    TCasilla ultimoPaso{10000, 10000};
    for (; rama; rama = rama->padre) {
        for (const TCeldaRama* celda = rama->ultimaCelda; celda; celda = celda->anterior) {
            TCasilla c = celda->casilla;
            TCasilla paso{c.x - referencia.x, c.y - referencia.y};
            if (hayReferencia && paso.x == 0 && paso.y == 0) {
                // A branch starts where its parent stopped: the cell is there already.
                continue;
            }
            if (hayReferencia && Iguales(paso, ultimoPaso)) {
                // The run goes on in the same direction: the front point is moved back instead of
                // adding another.
                puntos->DarCabeza()->elemento = CentroCasilla(c);
            } else {
                puntos->InsertarAntes(CentroCasilla(c), puntos->DarCabeza());
                if (hayReferencia) {
                    ultimoPaso = paso;
                }
            }
            hayReferencia = true;
            referencia = c;
        }
    }
}

// --- cell tests ---

uint32_t CBusquedaContorno::PalabraDe(const TCasilla& c) const {
    return mapa->ContieneCasilla(c.x, c.y) ? mapa->DarPalabra(c.x, c.y, clase.variante != 0) : 0;
}

// Blocked by nothing but what blocks the reference word: no blocking flags or the same ones, and
// no blocking terrain or the same.
bool CBusquedaContorno::ComoInicio(uint32_t palabra, uint32_t referencia) const {
    uint32_t flags = palabra & clase.mascaraCasilla;
    // The blocking flags must match as a whole: if the reference has only flag 1, a word with 1
    // passes and a word with 65 does not.
    if (flags != 0 && flags != (referencia & clase.mascaraCasilla)) {
        return false;
    }
    // Each terrain type is one bit of the mask: type 6 tests bit 64, which is set in 324 (256 + 64
    // + 4).
    uint32_t terreno = clase.mascaraTerreno & (1u << DarTipoTerreno(palabra));
    return terreno == 0 || terreno == (clase.mascaraTerreno & (1u << DarTipoTerreno(referencia)));
}

bool CBusquedaContorno::EsLibre(const TCasilla& c) const {
    return EsTransitable(c) || (zonaInicio && ComoInicio(PalabraDe(c), palabraInicio));
}

bool CBusquedaContorno::PuedePisar(const TCasilla& desde, const TCasilla& hacia) const {
    if (!EnArea(hacia) || !EsLibre(hacia)) {
        return false;
    }
    if (desde.x == hacia.x || desde.y == hacia.y) {
        return true;
    }
    // A diagonal needs one of its two corner cells open: no slipping between touching corners.
    return EsLibre(TCasilla{hacia.x, desde.y}) || EsLibre(TCasilla{desde.x, hacia.y});
}

// The area test comes first because the marks are read by cell index.
bool CBusquedaContorno::YaPisada(const TCasilla& c) const {
    return EnArea(c) && EsLibre(c) && pisadas.Leer(c.x, c.y);
}

// With a squared radius of 9, an offset of (3,0) arrives and (3,1), at 10, does not. Without a
// radius only the goal cell itself counts.
bool CBusquedaContorno::Llega(const TCasilla& c) const {
    if (radioCuadrado > 0) {
        return DistanciaCuadrado(c, meta) <= radioCuadrado;
    }
    return Iguales(c, meta);
}

// Switches the tolerance off on reaching a passable cell and on again if a later cell is not
// passable. When the start was free it stays off.
void CBusquedaContorno::ActualizarZonaInicio(const TCasilla& c) {
    if (inicioBloqueado) {
        zonaInicio = !EsTransitable(c);
    }
}

// The wall may lie just outside the area while the cell is inside, so each has its own test.
void CBusquedaContorno::Marcar(const TPasoContorno& paso) {
    if (EnArea(paso.casilla)) {
        pisadas.Poner(paso.casilla.x, paso.casilla.y);
    }
    if (EnArea(paso.muro)) {
        muros.Poner(paso.muro.x, paso.muro.y);
    }
}

// --- branches ---

void CBusquedaContorno::AnyadirCelda(TRamaCasillas* rama, const TCasilla& c) {
    if (!conRastros) {
        return;
    }
    void* memoria = pool.Reservar(sizeof(TCeldaRama));
    if (!memoria) {
        return;
    }
    rama->ultimaCelda = new (memoria) TCeldaRama{c, rama->ultimaCelda};
    rama->numCeldas++;
}

// Null when the pool or the list has no room; callers ignore it and the search goes on without the
// branch. The optional first cell enters the trail ahead of the branch's own starting cell, which
// Seguir adds.
TRamaCasillas* CBusquedaContorno::CrearRama(const TPasoContorno& paso, int lado,
                                            TRamaCasillas* padre, int32_t coste,
                                            const TCasilla* primeraCelda) {
    void* memoria = pool.Reservar(sizeof(TRamaCasillas));
    if (!memoria) {
        return nullptr;
    }
    TRamaCasillas* rama = new (memoria) TRamaCasillas;
    rama->inicio = paso;
    rama->actual = paso.casilla;
    rama->padre = padre;
    rama->lado = static_cast<uint8_t>(lado);
    rama->coste = coste;
    if (primeraCelda) {
        AnyadirCelda(rama, *primeraCelda);
    }
    if (!abiertas.Anyadir(rama)) {
        return nullptr;
    }
    return rama;
}

// The open branch with the least cost plus estimate, the earliest on a tie; taken off the list.
TRamaCasillas* CBusquedaContorno::TomarRama() {
    CLista<TRamaCasillas*>::TNodo* elegido = nullptr;
    int64_t mejorValor = 0;
    for (auto* nodo = abiertas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TRamaCasillas* rama = nodo->elemento;
        int64_t valor = rama->coste + DistanciaOctil(rama->actual, meta, radio);
        if (!elegido || valor < mejorValor) {
            elegido = nodo;
            mejorValor = valor;
        }
    }
    if (!elegido) {
        return nullptr;
    }
    TRamaCasillas* rama = elegido->elemento;
    abiertas.QuitarNodo(elegido);
    return rama;
}

// The best is a branch, not a stored distance, so the comparison uses the cell where that branch
// stands now. BuscarCamino builds a partial path from it when the goal is not reached.
void CBusquedaContorno::ActualizarMejor(TRamaCasillas* rama) {
    if (!mejor || (rama != mejor && DistanciaCuadrado(rama->actual, meta) <
                                        DistanciaCuadrado(mejor->actual, meta))) {
        mejor = rama;
    }
}

// --- straight walks ---

bool CBusquedaContorno::RecorrerRecta(const TCasilla& desde, TCasilla* reportada) {
    return rectaContada ? RecorrerRectaContada(desde, reportada)
                        : RecorrerRectaMapa(desde, reportada);
}

// Goes from corner to corner and accepts only the goal cell itself; the radius plays no part here,
// and the cells crossed are not added to the step count.
bool CBusquedaContorno::RecorrerRectaMapa(const TCasilla& desde, TCasilla* reportada) {
    TVector2D ultimo;
    bool libre = mapa->TrazarLinea(EsquinaDe(desde), EsquinaDe(meta), clase, &ultimo, true);
    *reportada = libre ? meta : CeldaDe(ultimo);
    if (!libre) {
        ActualizarZonaInicio(*reportada);
    }
    return libre;
}

// One cell of a counted walk: in the area, passable, or blocked only like the walk's first cell
// while the walk has not yet met a passable cell.
bool CBusquedaContorno::ProbarCasillaRecta(const TCasilla& c, uint32_t palabraDesde,
                                           bool* tolerancia) {
    if (!EnArea(c)) {
        return false;
    }
    // Blocked cells are counted too; cells outside the area are not.
    contadorPasos++;
    if (EsTransitable(c)) {
        *tolerancia = false;
        return true;
    }
    return *tolerancia && ComoInicio(PalabraDe(c), palabraDesde);
}

// Reports the last good cell, which is the starting cell if the very first test fails. Corner
// cells can stop the walk but never become the reported cell.
bool CBusquedaContorno::RecorrerRectaContada(const TCasilla& desde, TCasilla* reportada) {
    uint32_t palabraDesde = PalabraDe(desde);
    bool tolerancia = true;
    bool bien = true;
    bool llegado = false;
    TCasilla ultimaBuena = desde;
    TCasilla c = desde;
    // A corner the line cuts before its minor step must be open too.
    RecorrerCasillasRecta(&c, meta, [&](const TCasilla& casilla, bool esquina) {
        if (!esquina) {
            ActualizarZonaInicio(casilla);
        }
        bien = ProbarCasillaRecta(casilla, palabraDesde, &tolerancia);
        if (bien && !esquina) {
            ultimaBuena = casilla;
            llegado = Llega(casilla);
        }
        return bien && !llegado;
    });
    // Nothing stopped the walk, so the cell it left in c still has to pass the same test.
    if (bien && !llegado) {
        bien = ProbarCasillaRecta(c, palabraDesde, &tolerancia);
        if (bien) {
            ultimaBuena = c;
            llegado = Llega(c);
        }
    }
    *reportada = !bien || llegado ? ultimaBuena : c;
    return llegado || bien;
}

// A straight walk toward the goal; where it is stopped, branches start along the outline both
// ways. True when the goal is reached, or the step limit ends the search.
bool CBusquedaContorno::Recta(const TCasilla& desde, bool primera, TRamaCasillas* padre,
                              const TPasoContorno* exclusion) {
    TCasilla reportada;
    bool llega = RecorrerRecta(desde, &reportada);
    if (llega) {
        llegada = reportada;
    }
    // Running out of steps also returns true, which ends every loop above; dentroLimite is what
    // tells it apart from arriving.
    if (limitePasos < contadorPasos) {
        dentroLimite = false;
        llegada = reportada;
        return true;
    }
    if (llega) {
        return true;
    }
    // Without a next outline step to fall back on, a cell that was already followed would only
    // repeat earlier work.
    if (!exclusion && YaPisada(reportada)) {
        return false;
    }
    // An advance of (1,1) gives 2 and is dropped, while (2,0) gives 4 and goes on.
    if (!primera && !exclusion && DistanciaCuadrado(desde, reportada) < 4) {
        return false;  // less than two cells of progress
    }
    TPasoContorno contacto;
    int direccion = DireccionOrtogonal(meta.x - desde.x, meta.y - desde.y);
    if (!InicioContorno(reportada, direccion, 1, &contacto)) {
        return false;
    }
    TPasoContorno candidatos[2];
    bool hay[2] = {PasoContorno(contacto, 1, &candidatos[0]),
                   PasoContorno(contacto, 0, &candidatos[1])};
    if (hay[0] && hay[1] && Iguales(candidatos[0], candidatos[1])) {
        hay[1] = false;
    }
    // When the outline begins in a cell other than the one the walk reached, that cell goes into
    // the trail so the path passes through it.
    const TCasilla* primeraCelda =
        Iguales(contacto.casilla, reportada) ? nullptr : &contacto.casilla;
    int32_t costePadre = padre ? padre->coste : 0;
    for (int i = 0; i < 2; i++) {
        // The excluded step is the one the calling branch would take next. Seguir queues that
        // continuation itself, so opening it here would follow it twice.
        if (!hay[i] || (exclusion && Iguales(candidatos[i], *exclusion))) {
            continue;
        }
        // Both cells lie in the search area or a step off it: the cost fits 32 bits.
        int32_t coste =
            costePadre + static_cast<int32_t>(DistanciaOctil(desde, candidatos[i].casilla, radio));
        // Each candidate is queued with both hands, the one that found it first, so a stopped walk
        // opens up to four branches.
        int lado = i == 0 ? 1 : 0;
        CrearRama(candidatos[i], lado, padre, coste, primeraCelda);
        CrearRama(candidatos[i], 1 - lado, padre, coste, primeraCelda);
        Marcar(candidatos[i]);
    }
    return false;
}

// Follows a branch's outline until the goal, a dead end, or a point where the goal may be in
// straight view again; there a walk is tried and a continuation branch queued.
bool CBusquedaContorno::Seguir(TRamaCasillas* rama) {
    TPasoContorno posicion = rama->inicio;
    rama->actual = posicion.casilla;
    Marcar(posicion);
    ActualizarZonaInicio(posicion.casilla);
    AnyadirCelda(rama, posicion.casilla);
    // Squared distance to the goal at the last look; together with alejandose it shows when the
    // outline changes between approaching and moving away.
    int64_t referencia = DistanciaCuadrado(posicion.casilla, meta);
    bool alejandose = false;
    TPasoContorno paso;
    bool hayPaso = PasoContorno(posicion, rama->lado, &paso);
    for (bool primeraPasada = true;; primeraPasada = false) {
        // Counted here but compared with the limit only in Recta, so the limit takes effect at the
        // next straight walk.
        contadorPasos++;
        if (!hayPaso) {
            return false;
        }
        bool recto = paso.casilla.x == posicion.casilla.x || paso.casilla.y == posicion.casilla.y;
        rama->coste += recto ? kCostePasoRecto : kCostePasoDiagonal;
        TCasilla previa = posicion.casilla;
        posicion = paso;
        TPasoContorno siguiente;
        bool haySiguiente = PasoContorno(posicion, rama->lado, &siguiente);
        rama->actual = posicion.casilla;
        ActualizarMejor(rama);
        ActualizarZonaInicio(posicion.casilla);
        AnyadirCelda(rama, posicion.casilla);
        Marcar(posicion);
        if (Llega(posicion.casilla)) {
            llegada = posicion.casilla;
            return true;
        }
        bool continuar = false;
        // The first step only fixes the trend. No walk is tried yet unless the outline has no
        // further step.
        if (primeraPasada) {
            int64_t distancia = DistanciaCuadrado(posicion.casilla, meta);
            alejandose = distancia > referencia;
            referencia = distancia;
            continuar = haySiguiente;
        } else if (haySiguiente) {
            int64_t distancia = DistanciaCuadrado(siguiente.casilla, meta);
            // Moving away with reference 25, a next cell at 20 is a reversal; approaching with
            // reference 20, a next cell at 25 is one too. An equal distance is not.
            bool gira = alejandose ? distancia < referencia : distancia > referencia;
            referencia = distancia;
            // Only at a corner: passing straight through along x or z is a place to look again.
            const TCasilla& c = posicion.casilla;
            const TCasilla& s = siguiente.casilla;
            // From (3,5) through (4,5) to (5,5) the x product is -1, so it is no corner and a walk
            // is tried. Turning to (4,6) gives 0 on both axes, and following goes on.
            bool esquina =
                (previa.x - c.x) * (s.x - c.x) >= 0 && (previa.y - c.y) * (s.y - c.y) >= 0;
            continuar = !gira && esquina;
        }
        if (!continuar) {
            // The next outline step is passed as the exclusion, since the branch created below
            // takes it.
            bool llega = Recta(posicion.casilla, false, rama, haySiguiente ? &siguiente : nullptr);
            // Continues from this cell with the same hand and the cost so far, as a child of this
            // branch. It therefore competes with the walk's new branches instead of being followed
            // at once.
            CrearRama(posicion, rama->lado, rama, rama->coste, nullptr);
            return llega;
        }
        paso = siguiente;
        hayPaso = haySiguiente;
    }
}

// --- the cell search ---

int CBuscadorCasillas::Init(const CMapaLogico* mapaBuscado) {
    End();
    IniciarMotor(mapaBuscado);
    // Only a starting value: each BuscarCamino replaces it with its own masks and variant.
    clase = TClaseMovimiento{kMascaraCasillaDefecto, kMascaraTerrenoCasillas, 0};
    rectaContada = false;
    inicializado = true;
    return 0;
}

void CBuscadorCasillas::End() {
    TerminarMotor();
    inicializado = false;
}

// The output list is emptied even when the search cannot start. *completo is written only once the
// search is prepared, so callers should set it beforehand. True with *completo 0 means the step
// limit ended the search.
bool CBuscadorCasillas::BuscarCamino(const TVector2D& inicio, const TVector2D& fin,
                                     CListaPuntos* salida, uint32_t mascaraCasilla,
                                     uint32_t mascaraTerreno, uint8_t variante, bool atajar,
                                     uint32_t limite, uint8_t* completo) {
    if (salida) {
        salida->Vaciar();
    }
    TCasilla celdaInicio;
    TCasilla celdaFin;
    if (!inicializado || !CasillaDePunto(inicio, &celdaInicio) ||
        !CasillaDePunto(fin, &celdaFin)) {
        return false;
    }
    if (!PrepararBusqueda(inicio, TClaseMovimiento{mascaraCasilla, mascaraTerreno, variante},
                          limite, 0, true)) {
        return false;
    }
    // A blocked goal is answered without searching; *completo is 1 because no limit cut anything
    // short.
    if (!mapa->EsPuntoTransitable(fin, mascaraCasilla, mascaraTerreno, variante != 0)) {
        if (completo) {
            *completo = 1;
        }
        return false;
    }
    TResultado resultado = Ejecutar(celdaInicio, celdaFin);
    if (salida) {
        // The exact end point is added only on arrival. Otherwise the path leads along the best
        // branch, or holds just the start if no branch took a step.
        if (resultado.llegado) {
            salida->Anyadir(fin);
        }
        AnteponerRamas(resultado.llegado ? resultado.ultima : resultado.mejor, salida);
        salida->InsertarAntes(inicio, salida->DarCabeza());
    }
    // The path has been copied into points by now, so the pool can go; dentroLimite is untouched
    // by this.
    Acabar();
    if (completo) {
        *completo = dentroLimite ? 1 : 0;
    }
    if (atajar && salida) {
        // Each true pass removes at least one point, so the loop ends.
        while (AtajarPuntos(salida, mapa, clase, true)) {
        }
    }
    return resultado.llegado;
}

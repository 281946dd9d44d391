/*
 * Follows the outlines of obstacles that block a straight line, either along one outline or as a
 * best-first search over several. Both public searches go through Empezar, which empties the three
 * lists, raises the search number so that earlier marks stop counting, and walks the line.
 * AnyadirInicios turns the cell where a walk stopped into open candidates, and Seguir follows them
 * and may open more. The goal cell in meta has to be set before either runs, since directions,
 * costs and sight tests read it. Init must come first; without it the searches answer false.
 */
#include "map/BordeoObstaculo2.h"

#include "map/BuscadorCasillas.h"

namespace {

int64_t DistanciaCuadrado(const TCasilla& a, const TCasilla& b) {
    int64_t dx = a.x - b.x;
    int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

int CBordeoObstaculo2::Init(const CMapaLogico* nuevoMapa) {
    End();
    meta = TCasilla{-1, -1};
    return IniciarRejilla(nuevoMapa);
}

void CBordeoObstaculo2::End() {
    TerminarRejilla();
    abiertos.Vaciar();
    cerrados.Vaciar();
    salida.Vaciar();
}

// The lists are emptied before the points are tested, so a rejected call leaves them empty, keeps
// the old search number and does not write *parada.
CBordeoObstaculo2::TLinea CBordeoObstaculo2::Empezar(const TVector2D& desde,
                                                     const TVector2D& hasta, TCasilla* parada) {
    abiertos.Init();
    cerrados.Init();
    salida.Init();
    TCasilla inicio;
    TCasilla fin;
    // The test of inicializado stands first because the later ones read the map, which is null
    // until Init.
    if (!inicializado || !CasillaDePunto(desde, &inicio) || !CasillaDePunto(hasta, &fin) ||
        !mapa->ContieneCasilla(inicio.x, inicio.y) || !mapa->ContieneCasilla(fin.x, fin.y)) {
        return LINEA_FUERA;
    }
    numeroBusqueda++;
    TCasilla bloqueada;
    if (RecorrerRecta(inicio, fin, parada, &bloqueada)) {
        *parada = fin;
        return LINEA_LIBRE;
    }
    return LINEA_BLOQUEADA;
}

bool CBordeoObstaculo2::Contornear(const TVector2D& desde, const TVector2D& hasta) {
    TCasilla parada;
    TLinea linea = Empezar(desde, hasta, &parada);
    if (linea != LINEA_BLOQUEADA) {
        return linea == LINEA_LIBRE;
    }
    // Set before the starts are opened: AnyadirInicios takes its direction from meta and Candidato
    // its cost.
    CasillaDePunto(hasta, &meta);
    AnyadirInicios(parada);
    if (!abiertos.DarCabeza()) {
        return false;
    }
    // The wall cell is rebuilt from the stored offset: cell (5,7) with dx 1, dz 0 keeps to (6,7).
    // This candidate stays in the open list, and the output begins with the step after it.
    const TCandidatoBordeo& primero = abiertos.DarCabeza()->elemento;
    TPasoContorno paso{TCasilla{primero.x, primero.z},
                       TCasilla{primero.x + primero.dx, primero.z + primero.dz}};
    TPasoContorno siguiente;
    while (PasoContornoEn(*this, paso, 1, &siguiente)) {
        paso = siguiente;
        Marcar(paso);
        salida.Anyadir(Candidato(paso));
    }
    return false;
}

bool CBordeoObstaculo2::Buscar(const TVector2D& desde, const TVector2D& hasta, int metaX,
                               int metaZ) {
    TCasilla parada;
    // A free line is no end here, unlike in Contornear: the search then sets out from the second
    // point's cell. The goal is tested only after Empezar has succeeded, when the map is bound.
    if (Empezar(desde, hasta, &parada) == LINEA_FUERA || !mapa->ContieneCasilla(metaX, metaZ)) {
        return false;
    }
    meta = TCasilla{metaX, metaZ};
    TCasilla ultima;
    bool llegado = VeMeta(parada, &ultima);
    // The goal is already in view, so one cell with no wall and no cost is closed and the loop
    // below is skipped.
    if (llegado) {
        MarcarPisada(parada);
        cerrados.Anyadir(TCandidatoBordeo{parada.x, parada.y, 0, 0, 0});
    } else {
        AnyadirInicios(parada);
    }
    TCandidatoBordeo candidato;
    while (!llegado && TomarMasCercano(&candidato)) {
        cerrados.Anyadir(candidato);
        // The second hand runs only if the first did not see the goal, and it cannot repeat steps
        // the first one marked.
        llegado = Seguir(candidato, 1) || Seguir(candidato, 0);
    }
    for (auto* c = cerrados.DarCabeza(); c; c = c->siguiente) {
        salida.Anyadir(c->elemento);
    }
    return llegado;
}

// Every step taken marks its cell and wall, and a step whose cell and wall are both marked is
// never taken again, so following ends.
bool CBordeoObstaculo2::Seguir(const TCandidatoBordeo& candidato, int lado) {
    TPasoContorno paso{TCasilla{candidato.x, candidato.z},
                       TCasilla{candidato.x + candidato.dx, candidato.z + candidato.dz}};
    // Fixed for the whole run: later walks must end nearer than this first cell, not merely nearer
    // than the previous one.
    const int64_t partida = DistanciaCuadrado(paso.casilla, meta);
    TPasoContorno siguiente;
    while (PasoContornoEn(*this, paso, lado, &siguiente)) {
        paso = siguiente;
        Marcar(paso);
        TCasilla ultima;
        if (VeMeta(paso.casilla, &ultima)) {
            cerrados.Anyadir(Candidato(paso));
            return true;
        }
        // From a start at squared distance 25, a walk that stops at 20 hands over to the open
        // list, but only if it really opened something. With no new start there, following goes
        // on.
        if (DistanciaCuadrado(ultima, meta) < partida && AnyadirInicios(ultima) > 0) {
            return false;
        }
    }
    return false;
}

bool CBordeoObstaculo2::VeMeta(const TCasilla& c, TCasilla* ultima) const {
    TCasilla bloqueada;
    return RecorrerRecta(c, meta, ultima, &bloqueada);
}

int CBordeoObstaculo2::AnyadirInicios(const TCasilla& celda) {
    const int direccion = DireccionOrtogonal(meta.x - celda.x, meta.y - celda.y);
    int abiertas = 0;
    // Two rotations times two hands give up to four starts. Each is marked as soon as it is found,
    // so when two combinations lead to the same step, Tomado turns the second away.
    for (int giro = 1; giro >= 0; giro--) {
        TPasoContorno registro;
        if (!InicioContornoEn(*this, celda, direccion, giro, &registro)) {
            continue;
        }
        for (int lado = 1; lado >= 0; lado--) {
            TPasoContorno paso;
            if (PasoContornoEn(*this, registro, lado, &paso) && !Tomado(paso)) {
                Marcar(paso);
                abiertos.Anyadir(Candidato(paso));
                abiertas++;
            }
        }
    }
    return abiertas;
}

bool CBordeoObstaculo2::EsMuro(const TCasilla& c) const {
    return mapa->ContieneCasilla(c.x, c.y) && !Transitable(c);
}

// The two marks are independent, so a pair also counts as taken when one step marked the cell and
// another the wall.
bool CBordeoObstaculo2::Tomado(const TPasoContorno& paso) const {
    return Pisada(paso.casilla) && MuroMarcado(paso.muro);
}

void CBordeoObstaculo2::Marcar(const TPasoContorno& paso) {
    MarcarPisada(paso.casilla);
    MarcarMuro(paso.muro);
}

// The wall is stored as an offset from the cell: cell (5,7) with wall (5,6) gives dx 0, dz -1.
// Contornear and Seguir add it back.
TCandidatoBordeo CBordeoObstaculo2::Candidato(const TPasoContorno& paso) const {
    return TCandidatoBordeo{paso.casilla.x, paso.casilla.y, paso.muro.x - paso.casilla.x,
                            paso.muro.y - paso.casilla.y,
                            static_cast<int32_t>(DistanciaPasos(paso.casilla, meta))};
}

// By the distance to the goal alone, which each candidate keeps as its cost; the first on ties.
bool CBordeoObstaculo2::TomarMasCercano(TCandidatoBordeo* candidato) {
    CListaCandidatosBordeo::TNodo* elegido = nullptr;
    for (auto* nodo = abiertos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!elegido || nodo->elemento.coste < elegido->elemento.coste) {
            elegido = nodo;
        }
    }
    if (!elegido) {
        return false;
    }
    *candidato = elegido->elemento;
    abiertos.QuitarNodo(elegido);
    return true;
}

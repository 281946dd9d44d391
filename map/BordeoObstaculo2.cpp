#include "map/BordeoObstaculo2.h"

#include <cstdlib>

#include "map/BuscadorCasillas.h"

namespace {

TCasilla Sumar(const TCasilla& a, const TCasilla& d) {
    return TCasilla{a.x + d.x, a.y + d.y};
}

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

CBordeoObstaculo2::TLinea CBordeoObstaculo2::Empezar(const TVector2D& desde,
                                                     const TVector2D& hasta, TCasilla* parada) {
    abiertos.Init();
    cerrados.Init();
    salida.Init();
    TCasilla inicio;
    TCasilla fin;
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
    CasillaDePunto(hasta, &meta);
    AnyadirInicios(parada);
    if (!abiertos.DarCabeza()) {
        return false;
    }
    const TCandidatoBordeo& primero = abiertos.DarCabeza()->elemento;
    TPasoContorno paso{TCasilla{primero.x, primero.z},
                       TCasilla{primero.x + primero.dx, primero.z + primero.dz}};
    TPasoContorno siguiente;
    while (PasoContorno(paso, 1, &siguiente)) {
        paso = siguiente;
        Marcar(paso);
        salida.Anyadir(Candidato(paso));
    }
    return false;
}

bool CBordeoObstaculo2::Buscar(const TVector2D& desde, const TVector2D& hasta, int metaX,
                               int metaZ) {
    TCasilla parada;
    if (Empezar(desde, hasta, &parada) == LINEA_FUERA || !mapa->ContieneCasilla(metaX, metaZ)) {
        return false;
    }
    meta = TCasilla{metaX, metaZ};
    TCasilla ultima;
    bool llegado = VeMeta(parada, &ultima);
    if (llegado) {
        MarcarPisada(parada);
        cerrados.Anyadir(TCandidatoBordeo{parada.x, parada.y, 0, 0, 0});
    } else {
        AnyadirInicios(parada);
    }
    TCandidatoBordeo candidato;
    while (!llegado && TomarMasCercano(&candidato)) {
        cerrados.Anyadir(candidato);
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
    const int64_t partida = DistanciaCuadrado(paso.casilla, meta);
    TPasoContorno siguiente;
    while (PasoContorno(paso, lado, &siguiente)) {
        paso = siguiente;
        Marcar(paso);
        TCasilla ultima;
        if (VeMeta(paso.casilla, &ultima)) {
            cerrados.Anyadir(Candidato(paso));
            return true;
        }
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
    for (int giro = 1; giro >= 0; giro--) {
        TPasoContorno registro;
        if (!InicioContorno(celda, direccion, giro, &registro)) {
            continue;
        }
        for (int lado = 1; lado >= 0; lado--) {
            TPasoContorno paso;
            if (PasoContorno(registro, lado, &paso) && !Tomado(paso)) {
                Marcar(paso);
                abiertos.Anyadir(Candidato(paso));
                abiertas++;
            }
        }
    }
    return abiertas;
}

bool CBordeoObstaculo2::InicioContorno(const TCasilla& celda, int direccion, int giro,
                                       TPasoContorno* paso) const {
    for (int j = 0; j < 4; j++) {
        TCasilla vecino = Sumar(celda, kVecinos4[Girar(direccion, j, giro, 4)]);
        if (EsMuro(vecino)) {
            *paso = TPasoContorno{celda, vecino};
            return true;
        }
    }
    return PasoContorno(TPasoContorno{celda, Sumar(celda, kVecinos4[direccion])}, giro, paso);
}

bool CBordeoObstaculo2::PasoContorno(const TPasoContorno& desde, int lado,
                                     TPasoContorno* paso) const {
    const TCasilla& c = desde.casilla;
    const int rumbo = RumboMuro(c, desde.muro);
    TCasilla referencia = desde.muro;
    for (int k = 0; k < 8; k++) {
        TCasilla n = Sumar(c, kVecinos8[Girar(2 * rumbo, k, lado, 8)]);
        if (!PuedePisar(c, n)) {
            referencia = n;
            continue;
        }
        // The first cell we may step on: keep to the wall cell next to it that lies nearest the
        // last cell we could not enter, skipping walls already kept to from that same cell.
        const bool nPisada = Pisada(n);
        int mejorDistancia = 3;
        for (int j = 0; j < 4; j++) {
            TCasilla v = Sumar(n, kVecinos4[Girar(rumbo, j, lado, 4)]);
            if (!EsMuro(v) || (nPisada && MuroMarcado(v))) {
                continue;
            }
            int ax = std::abs(v.x - referencia.x);
            int ay = std::abs(v.y - referencia.y);
            if (ax < 2 && ay < 2 && ax + ay < mejorDistancia) {
                mejorDistancia = ax + ay;
                paso->muro = v;
            }
        }
        paso->casilla = n;
        return mejorDistancia < 3;
    }
    return false;
}

bool CBordeoObstaculo2::EsMuro(const TCasilla& c) const {
    return mapa->ContieneCasilla(c.x, c.y) && !Transitable(c);
}

bool CBordeoObstaculo2::Tomado(const TPasoContorno& paso) const {
    return Pisada(paso.casilla) && MuroMarcado(paso.muro);
}

void CBordeoObstaculo2::Marcar(const TPasoContorno& paso) {
    MarcarPisada(paso.casilla);
    MarcarMuro(paso.muro);
}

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

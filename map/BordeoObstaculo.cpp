#include "map/BordeoObstaculo.h"

#include <cstdlib>
#include <cstring>

#include "map/BuscadorCasillas.h"
#include "map/IRenderContext.h"
#include "map/MapaSectores.h"

namespace {

constexpr uint32_t kColorBordeo = 0xFF00FFFF;

bool Cerca(const TCasilla& a, const TCasilla& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

[[nodiscard]] int IniciarMarcas(CMatriz2D<int32_t>* matriz, int ancho, int alto) {
    if (matriz->Init(alto, ancho) != 0) {
        return 1;
    }
    if (ancho > 0 && alto > 0) {
        std::memset(matriz->DarElementos(), 0, sizeof(int32_t) * ancho * alto);
    }
    return 0;
}

}  // namespace

CListaCandidatosBordeo& DarCandidatosBordeo() {
    static CListaCandidatosBordeo candidatos;
    return candidatos;
}

int CBordeoObstaculo::Init(const CMapaLogico* nuevoMapa) {
    End();
    mapa = nuevoMapa;
    if (IniciarMarcas(&marcas, mapa->DarAncho(), mapa->DarAlto()) != 0 ||
        IniciarMarcas(&marcasObstaculo, mapa->DarAncho(), mapa->DarAlto()) != 0) {
        End();
        return 1;
    }
    actual = obstaculo = TCasilla{-1, -1};
    inicializado = true;
    return 0;
}

void CBordeoObstaculo::End() {
    marcas.Liberar();
    marcasObstaculo.Liberar();
    rastro.Vaciar();
    inicializado = false;
}

bool CBordeoObstaculo::Transitable(int x, int z) const {
    return mapa->EsCasillaTransitable(x, z, mascaraCasilla, mascaraTerreno, false);
}

bool CBordeoObstaculo::PuedePisar(const TCasilla& desde, const TCasilla& hacia) const {
    if (!Cerca(desde, hacia) || !Transitable(hacia.x, hacia.y)) {
        return false;
    }
    return desde.x == hacia.x || desde.y == hacia.y || Transitable(hacia.x, desde.y) ||
           Transitable(desde.x, hacia.y);
}

bool CBordeoObstaculo::Probar(const TVector2D& desde, const TVector2D& hasta) {
    TVector2D parada;
    if (!inicializado ||
        mapa->TrazarLinea(desde, hasta, mascaraCasilla, mascaraTerreno, false, &parada, false)) {
        return true;
    }
    TCasilla celda;
    if (!CasillaDePunto(parada, &celda) || !mapa->ContieneCasilla(celda.x, celda.y)) {
        return false;
    }
    numeroBusqueda++;
    marcas[celda.y][celda.x] = numeroBusqueda;
    SeguirMuro(TCasilla{kInicioPruebaX, kInicioPruebaZ}, celda);
    return false;
}

// Each step goes to the first free, unmarked cell beside a blocked cell next to the obstacle
// cell; that blocked cell becomes the obstacle. Every step marks a new cell, so it ends.
void CBordeoObstaculo::SeguirMuro(const TCasilla& inicio, const TCasilla& primerObstaculo) {
    actual = inicio;
    obstaculo = primerObstaculo;
    rastro.Init();
    CListaCandidatosBordeo& global = DarCandidatosBordeo();
    global.Init();
    for (;;) {
        CListaCandidatosBordeo candidatos;
        BuscarCandidatos(&candidatos);
        if (!candidatos.DarCabeza()) {
            return;
        }
        const TCandidatoBordeo primero = candidatos.DarCabeza()->elemento;
        actual = TCasilla{primero.x, primero.z};
        obstaculo = TCasilla{primero.x + primero.dx, primero.z + primero.dz};
        marcas[actual.y][actual.x] = numeroBusqueda;
        if (mapa->ContieneCasilla(obstaculo.x, obstaculo.y)) {
            marcasObstaculo[obstaculo.y][obstaculo.x] = numeroBusqueda;
        }
        rastro.Anyadir(primero);
        for (auto* c = candidatos.DarCabeza(); c; c = c->siguiente) {
            global.Anyadir(c->elemento);
        }
    }
}

void CBordeoObstaculo::BuscarCandidatos(CListaCandidatosBordeo* candidatos) const {
    for (int dz = -1; dz <= 1; dz++) {
        for (int dx = -1; dx <= 1; dx++) {
            const TCasilla bloqueada{actual.x + dx, actual.y + dz};
            if (Transitable(bloqueada.x, bloqueada.y) || !Cerca(bloqueada, obstaculo)) {
                continue;
            }
            for (const TCasilla& d : kVecinos4) {
                const TCasilla n{bloqueada.x + d.x, bloqueada.y + d.y};
                if (mapa->ContieneCasilla(n.x, n.y) && Cerca(n, obstaculo) &&
                    PuedePisar(actual, n) && marcas[n.y][n.x] != numeroBusqueda) {
                    candidatos->Anyadir(TCandidatoBordeo{n.x, n.y, -d.x, -d.y, 0});
                }
            }
        }
    }
}

void CBordeoObstaculo::Dibujar(IRenderContext* contexto) const {
    if (!contexto) {
        return;
    }
    for (auto* c = DarCandidatosBordeo().DarCabeza(); c; c = c->siguiente) {
        CMapaSectores::DibujarRectangulo(
            contexto, TRectanguloCasillas{c->elemento.x, c->elemento.z, 1, 1}, kColorBordeo);
    }
    for (auto* c = rastro.DarCabeza(); c && c->siguiente; c = c->siguiente) {
        const TCandidatoBordeo& a = c->elemento;
        const TCandidatoBordeo& b = c->siguiente->elemento;
        contexto->DibujarLinea3D(CrearVector3(a.x + 0.5f, 0.0f, a.z + 0.5f),
                                 CrearVector3(b.x + 0.5f, 0.0f, b.z + 0.5f), kColorBordeo);
    }
}

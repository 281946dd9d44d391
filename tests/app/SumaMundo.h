#pragma once
// The checksum of a world the lock-step tests compare: FNV-1a 64 of the world block of a saved
// game, as the world's own save code writes it, and of the generator's state (which a saved game
// keeps outside the world block). Written through the save code, a field that joins the block
// later joins the sum too.
//
// Left out, because each machine keeps it apart by design:
// - which civilization this machine plays and what its display keeps in the world for it (see
//   CSinVistaLocal): cleared while the block is written and put back after;
// - the selection, the camera and the interface: they are blocks of their own in a saved game,
//   outside the world block; the shadow a selected troop's soldiers cast, which their bodies
//   save, is cleared with the display's marks.
// What a scenery adds to the block (the grass the visual meadow plants, the soldiers' models) is
// in it: peers that all draw the world share it. A world with a scenery and one without compare
// with SumaTropas below instead.
#include <cstdint>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Lista.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/TablaEntes.h"
#include "world/Mundo.h"

namespace suma_mundo {

class CSumaFnv {
public:
    template <class T>
    void Anyadir(const T& valor) {
        AnyadirBytes(&valor, sizeof(T));
    }
    void AnyadirBytes(const void* datos, size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(datos);
        for (size_t i = 0; i < bytes; i++) {
            suma = (suma ^ b[i]) * 1099511628211ull;
        }
    }
    uint64_t Dar() const { return suma; }

private:
    uint64_t suma = 14695981039346656037ull;
};

// An archive that only writes, and writes into the sum: every value as its bytes, texts with
// their length, so that two fields cannot trade bytes and sum the same. Reading fails.
class CArchivoSuma : public CArchivo {
public:
    CArchivoSuma() { PonerEscribiendo(true); }

    uint64_t Dar() const { return suma.Dar(); }

    int64_t DarPosicion() override { return posicion; }
    int SerializarEntero16(int* valor) override { return Valor(int16_t(*valor)); }
    int SerializarEntero32(void* valor) override { return Bytes(valor, 4); }
    int SerializarBool(bool* valor) override { return Valor(uint8_t(*valor ? 1 : 0)); }
    int SerializarByte(char* valor) override { return Bytes(valor, 1); }
    int SerializarByteEntero(int* valor) override { return Valor(uint8_t(*valor)); }
    int SerializarWord(int* valor) override { return Valor(uint16_t(*valor)); }
    int SerializarEntero(int* valor) override { return Valor(int32_t(*valor)); }
    int SerializarFloat(float* valor) override { return Bytes(valor, sizeof(float)); }
    int SerializarTexto(char* texto, int) override { return Texto(texto); }
    int SerializarTextoAncho(char16_t* texto, int) override { return Texto(texto); }
    int SerializarVector2(void* valores) override { return Bytes(valores, 8); }
    int SerializarVector3(void* valores) override { return Bytes(valores, 12); }
    int SerializarPar(void* valores) override { return Bytes(valores, 8); }
    int EscribirTexto(const char* texto) override { return Texto(texto); }
    int EscribirTextoAncho(const char16_t* texto) override { return Texto(texto); }
    int SerializarMarca() override { return Texto(kMarcaArchivo); }
    int SerializarListaTernas(CLista<TTernaEnteros>* lista) override { return Lista(lista); }
    int SerializarListaPares(CLista<TParEnteros>* lista) override { return Lista(lista); }
    int SerializarListaEnteros(CLista<TEntero32>* lista) override { return Lista(lista); }
    int EscribirBytes(const void* datos, int tamElemento, int cuenta) override {
        return tamElemento < 0 || cuenta < 0 ? 1 : Bytes(datos, int64_t(tamElemento) * cuenta);
    }
    int SerializarBytes(void* datos, int tamElemento, int cuenta) override {
        return EscribirBytes(datos, tamElemento, cuenta);
    }
    int Saltar(int bytes) override {
        posicion += bytes;
        return bytes < 0 ? 1 : 0;
    }
    int64_t DarBytesRestantes() override { return 0; }

private:
    template <class T>
    int Valor(T valor) {
        return Bytes(&valor, sizeof valor);
    }
    int Bytes(const void* datos, int64_t bytes) {
        if (!Escribiendo() || bytes < 0) {
            return 1;
        }
        suma.AnyadirBytes(datos, size_t(bytes));
        posicion += bytes;
        return 0;
    }
    template <class TUnidad>
    int Texto(const TUnidad* texto) {
        const TUnidad vacio = 0;
        const TUnidad* fuente = texto ? texto : &vacio;
        const int32_t unidades = int32_t(std::char_traits<TUnidad>::length(fuente)) + 1;
        return Valor(unidades) | Bytes(fuente, int64_t(unidades) * int64_t(sizeof(TUnidad)));
    }
    template <class T>
    int Lista(CLista<T>* lista) {
        if (!lista) {
            return 1;
        }
        int resultado = Valor(int32_t(lista->DarNumElementos()));
        for (const TNodoLista<T>* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
            resultado |= Bytes(&nodo->elemento, sizeof(T));
        }
        return resultado;
    }

    CSumaFnv suma;
    int64_t posicion = 0;
};

// What each machine's display keeps in the world for its own player, cleared for as long as it
// lives and put back after: the civilizations' local flag, the visibility maps' hold on the
// terrain's display, every troop's flag that its sight was shown on this machine's terrain,
// every soldier's display marks (followed by the panels, moved since drawn, shown to this
// player), whether the familiar it carries is shown and the shadow of this player's selection,
// every projectile's and its body's flag
// that this player sees it, and every structure's presentation word (highlighted, seen by this
// player, forgotten) and whether its model is shown, and the music, which follows this player's
// fighting.
class CSinVistaLocal {
public:
    explicit CSinVistaLocal(CMundo& mundo)
        : emisor(mundo.DarEmisor()),
          estadoMusica(emisor.DarEstadoMusica()),
          ticksDesdeBatalla(emisor.DarTicksDesdeBatalla()),
          musica(emisor.DarPistaMusica()),
          batalla(emisor.DarPistaBatalla()) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            CCivilizacion* civilizacion = civilizaciones[i];
            Guardar(civilizacion->EsLocal(), 0, [civilizacion](uint32_t v) {
                civilizacion->PonerLocal(v != 0);
            });
        }
        CVectorDinamico<CMapaVisibilidad*>& mapas = mundo.DarMapasVisibilidad();
        for (int i = 0; i < mapas.DarNumElementos(); i++) {
            CMapaVisibilidad* mapa = mapas[i];
            Guardar(mapa->ControlaTerreno(), 0,
                    [mapa](uint32_t v) { mapa->PonerControlaTerreno(v != 0); });
        }
        // Troops, soldiers, critters and structures wherever they are: in troops, in villages,
        // falling.
        const CTablaEntes& entes = mundo.DarTablaEntes();
        for (int slot = 0; slot < kNumSlotsEntes; slot++) {
            CEnte* ente = entes.DarEnteEnSlot(slot);
            if (auto* unidad = dynamic_cast<CUnidad*>(ente)) {
                GuardarUnidad(unidad);
            } else if (auto* tropa = dynamic_cast<CTropa*>(ente)) {
                const uint32_t banderas = tropa->DarBanderasVision();
                Guardar(banderas, banderas & ~uint32_t{kVisionTerreno},
                        [tropa](uint32_t v) { tropa->PonerBanderasVision(v); });
            } else if (auto* estructura = dynamic_cast<CEstructura*>(ente)) {
                Guardar(estructura->DarPresentacion(), 0, [estructura](uint32_t v) {
                    (estructura->*CAccesoPresentacion::kPoner)(v);
                });
                Guardar(estructura->DarMostrado() ? 1 : 0, 0, [estructura](uint32_t v) {
                    (estructura->*CAccesoPresentacion::kPonerMostrado)(v != 0);
                });
            }
        }
        for (int i = 0; i < mundo.DarMoribundos().DarNumElementos(); i++) {
            GuardarUnidad(mundo.DarMoribundos()[i]);
        }
        CLista<CProyectil*>& proyectiles = mundo.DarIndiceProyectiles().DarElementos();
        for (auto* nodo = proyectiles.DarCabeza(); nodo; nodo = nodo->siguiente) {
            GuardarProyectil(nodo->elemento);
        }
        for (TValorLocal& valor : valores) {
            valor.poner(valor.limpio);
        }
        // The music is quiet and its tracks keep their codes.
        TPistaMusica musica = emisor.DarPistaMusica();
        TPistaMusica batalla = emisor.DarPistaBatalla();
        musica.volumen = batalla.volumen = 0.0f;
        emisor.PonerEstadoMusica(MUSICA_TRANQUILA, kTicksFinBatalla, musica, batalla);
    }
    ~CSinVistaLocal() {
        for (TValorLocal& valor : valores) {
            valor.poner(valor.guardado);
        }
        emisor.PonerEstadoMusica(estadoMusica, ticksDesdeBatalla, musica, batalla);
    }
    CSinVistaLocal(const CSinVistaLocal&) = delete;
    CSinVistaLocal& operator=(const CSinVistaLocal&) = delete;

private:
    // A structure's presentation word and shown flag are set only from within the structure;
    // the helper reaches their setters the way a derived class may.
    struct CAccesoPresentacion : CEstructura {
        static constexpr void (CEstructura::*kPoner)(uint32_t) =
            &CAccesoPresentacion::PonerPresentacion;
        static constexpr void (CEstructura::*kPonerMostrado)(bool) =
            &CAccesoPresentacion::PonerMostrado;
    };
    struct TValorLocal {
        uint32_t guardado;
        uint32_t limpio;
        std::function<void(uint32_t)> poner;
    };
    void Guardar(uint32_t valor, uint32_t limpio, std::function<void(uint32_t)> poner) {
        valores.push_back({valor, limpio, std::move(poner)});
    }
    // A projectile is shown to this player, and its body with it.
    void GuardarProyectil(CProyectil* proyectil) {
        const uint16_t visibilidad = proyectil->DarVisibilidad();
        Guardar(visibilidad, visibilidad & ~uint32_t{kProyectilVisible},
                [proyectil](uint32_t v) { proyectil->PonerVisibilidad(uint16_t(v)); });
        GuardarCuerpo(&proyectil->DarCuerpo());
    }
    void GuardarCuerpo(CCuerpo* cuerpo) {
        if (cuerpo && cuerpo->EstaVisible()) {
            Guardar(1, 0, [cuerpo](uint32_t v) { cuerpo->CCuerpo::PonerVisible(v != 0); });
        }
    }
    // A carried familiar's body is shown as its soldier is shown to this player. Only the body's
    // own flag is set: the familiar's would pass it on.
    void GuardarUnidad(CUnidad* unidad) {
        Guardar(unidad->DarMarcasVista(), 0,
                [unidad](uint32_t v) { unidad->PonerMarcasVista(v); });
        GuardarCuerpo(unidad->DarCuerpo() ? unidad->DarCuerpo()->DarCuerpoFamiliar() : nullptr);
        GuardarSeleccion(unidad);
    }
    // A soldier of a troop this player selected (the released familiar the game selects for
    // its owner, say) casts the selection's shadow, which its body saves.
    void GuardarSeleccion(CUnidad* unidad) {
        CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
        const TDefUnidad* definicion = unidad->DarDefUnidad();
        if (cuerpo && definicion && cuerpo->DarSombra() == definicion->idSombra + 1 &&
            cuerpo->DarSombraGuardada() == cuerpo->DarSombra()) {
            Guardar(1, 0, [cuerpo](uint32_t v) { cuerpo->PonerSeleccionada(v != 0); });
        }
    }

    std::vector<TValorLocal> valores;
    CEmisorSonidosMundo& emisor;
    const int32_t estadoMusica;
    const int32_t ticksDesdeBatalla;
    const TPistaMusica musica;
    const TPistaMusica batalla;
};

// A world its own save refuses fails the test: its sum would say nothing.
inline uint64_t Suma(CMundo& mundo) {
    CArchivoSuma archivo;
    {
        CSinVistaLocal sinVistaLocal(mundo);
        CContextoSerializacion contexto;
        EXPECT_EQ(mundo.Serializar(&archivo, &contexto), 0) << "the world refused its own save";
    }
    CSumaFnv suma;
    suma.Anyadir(archivo.Dar());
    suma.Anyadir(DarSemillaAleatorio());
    return suma.Dar();
}

// What the simulation decides about the troops alone: every troop's side, place and soldiers
// (place and hit points), the world tick and the generator's state; none of it comes from a
// scenery.
inline uint64_t SumaTropas(CMundo& mundo) {
    CSumaFnv suma;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        suma.Anyadir(civilizaciones[i]->DarIndice());
        for (auto* t = civilizaciones[i]->DarTropas().DarCabeza(); t; t = t->siguiente) {
            const CTropa* tropa = t->elemento;
            suma.Anyadir(tropa->DarHandle());
            suma.Anyadir(tropa->DarPosicion2D());
            for (auto* u = tropa->DarUnidades().DarCabeza(); u; u = u->siguiente) {
                suma.Anyadir(u->elemento->DarPosicion3D());
                suma.Anyadir(u->elemento->DarVida());
            }
        }
    }
    suma.Anyadir(mundo.DarTicks());
    suma.Anyadir(DarSemillaAleatorio());
    return suma.Dar();
}

// The world's checksum at each tick a game reached.
using TSumasPorTick = std::map<int32_t, uint64_t>;

// The first tick where two courses' checksums part, or where one of them has none; -1 when they
// agree at every tick.
inline int32_t PrimeraDiferencia(const TSumasPorTick& a, const TSumasPorTick& b) {
    auto x = a.begin();
    auto y = b.begin();
    for (; x != a.end() && y != b.end(); ++x, ++y) {
        if (x->first != y->first || x->second != y->second) return std::min(x->first, y->first);
    }
    if (x != a.end()) return x->first;
    return y != b.end() ? y->first : -1;
}

}  // namespace suma_mundo

#pragma once
// A skirmish of computer players built as a skirmish starts: a square map of plain ground read
// from its logic file, the players on a ring about its middle, each with its troops (an
// explorer, a centurion, then legionaries and archers in turn) in rows about its camp and its
// villages beside the camp, each held by one more troop of the player; free villages between
// them, on an inner and an outer ring. Villages are the sample tree's, with their inhabitants;
// the path planners and the AI map data are built after them as a mission without an AI data
// file builds them (every village analysed), every side sees through its own map, and each
// player gets its skirmish strategy.
//
// The sample definitions must be loaded, and the data root be one that holds the AI data's
// troop types and combat parameter sets (the sample mission's root does): the map's logic file
// is written there, so that a saved game of this world loads.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../tools/EscenarioMuestra.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "base/SistemaFicheros.h"
#include "base/Texto.h"
#include "orders/JugadorPartida.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IConfiguracionJuego.h"
#include "world/Mundo.h"
#include "tests/orders/SemillaPartida.h"

namespace prueba {

// How large the skirmish is.
struct TRepartoEscaramuza {
    int lado = 256;
    int jugadores = 8;
    // Troops of a player, those that hold its villages among them.
    int tropasJugador = 20;
    int unidadesTropa = 16;
    int pueblosJugador = 2;
    int pueblosLibres = 16;
    // The civilization this machine plays.
    int local = 0;
};

// The game setup of the skirmish: every player a computer player starting at its camp, so that
// each side's memory knows where the others start, as a skirmish set up from the menus does.
class CConfiguracionEscaramuza : public IConfiguracionJuego {
public:
    explicit CConfiguracionEscaramuza(const TRepartoEscaramuza& reparto) {
        for (int i = 0; i < reparto.jugadores && i < kMaxJugadoresPartida; i++) {
            TJugadorPartida jugador{};
            jugador.color = i;
            jugador.equipo = i;
            jugador.cpu = true;
            const TVector2D campo = Campo(reparto, i);
            jugador.posicion[0] = campo.x;
            jugador.posicion[1] = campo.z;
            jugadores.push_back(jugador);
        }
    }
    uint32_t DarFlagsEngine() const override { return 0; }
    int32_t DarDificultad() const override { return 0; }
    int32_t DarNumJugadoresPartida() const override {
        return static_cast<int32_t>(jugadores.size());
    }
    const TJugadorPartida* DarJugadoresPartida() const override { return jugadores.data(); }

    // Player i's camp: on a ring about the map's middle, 90 cells out of 256.
    static TVector2D Campo(const TRepartoEscaramuza& reparto, int i) {
        return Rodear(Centro(reparto), RadioCampos(reparto), i, reparto.jugadores);
    }
    static TVector2D Centro(const TRepartoEscaramuza& reparto) {
        const float mitad = static_cast<float>(reparto.lado) / 2.0f;
        return CrearVector2D(mitad, mitad);
    }
    static float RadioCampos(const TRepartoEscaramuza& reparto) {
        return static_cast<float>(reparto.lado) * (90.0f / 256.0f);
    }
    static TVector2D Rodear(const TVector2D& centro, float radio, int i, int n) {
        const float angulo = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        return CrearVector2D(centro.x + radio * std::cos(angulo),
                             centro.z + radio * std::sin(angulo));
    }

private:
    std::vector<TJugadorPartida> jugadores;
};

class CMundoEscaramuzaIA {
public:
    using TCrearEstrategia = std::function<CEstrategiaEscaramuza*()>;

    // The world of that size; the strategies come from crear (a plain skirmish strategy when
    // empty).
    explicit CMundoEscaramuzaIA(const TRepartoEscaramuza& reparto, TCrearEstrategia crear = {})
        : reparto(reparto), configuracion(reparto), crear(std::move(crear)) {
        // Objectives number themselves from 0 in every mission.
        ReiniciarContadorObjetivos();
        prueba::SembrarPartida();
        mundo->PonerConfiguracion(&configuracion);
        listo = mundo->Reiniciar() == 0 && CargarMapa() && Poblar();
    }
    ~CMundoEscaramuzaIA() { mundo->Descargar(); }
    CMundoEscaramuzaIA(const CMundoEscaramuzaIA&) = delete;
    CMundoEscaramuzaIA& operator=(const CMundoEscaramuzaIA&) = delete;

    bool Listo() const { return listo; }
    CMundo& Mundo() { return *mundo; }

    // Every objective the players hold now, with its player's index, in civilization order.
    static void ParaCadaObjetivo(CMundo& mundo,
                                 const std::function<void(int, const CObjetivo&)>& funcion) {
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo.DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            const CEstrategia* estrategia = civilizaciones[i]->DarEstrategia();
            if (!estrategia) {
                continue;
            }
            for (const CObjetivo* objetivo : estrategia->DarObjetivos()) {
                funcion(i, *objetivo);
            }
        }
    }

private:
    static constexpr const char* kFicheroLogico = "Mapas\\EscaramuzaIA\\EscaramuzaIA.log";
    static constexpr const char* kRaza = "Romanos";
    static constexpr const char* kDefinicionPueblo = "PUEBLO_GALO";
    static constexpr const char* kVisualPueblo = "PUEBLO_GALO1";
    static constexpr int32_t kHabitantesPueblo = 200;
    static constexpr float kPasoTropas = 3.0f;
    static constexpr float kDistanciaPueblos = 12.0f;

    struct TTipoTropa {
        const char* tipo;
        const char* formacion;
        bool solo;  // one soldier whatever the troop size
    };
    static TTipoTropa Tipo(int t) {
        if (t == 0) {
            return {"EXPLORADOR_ROMANO", "EXPLORADOR_ROMANO_DEFAULT", true};
        }
        if (t == 1) {
            return {"CENTURION_ROMANO", "CENTURION_ROMANO_DEFAULT", true};
        }
        return t % 2 == 0 ? TTipoTropa{"LEGIONARIO", "LEGIONARIO_DEFAULT", false}
                          : TTipoTropa{"SAGITARIO", "SAGITARIO_DEFAULT", false};
    }

    using Configuracion = CConfiguracionEscaramuza;

    // Plain ground, written under the data root and read as a mission reads its scenario.
    bool CargarMapa() {
        escenario_muestra::TMapaLogicoEscrito plano;
        plano.ancho = reparto.lado;
        plano.alto = reparto.lado;
        plano.celdas.assign(static_cast<size_t>(reparto.lado) * reparto.lado, 0u);
        std::string error;
        const char* raiz = DarRaizDatos();
        if (!raiz || !escenario_muestra::EscribirFicherosMuestra(
                         raiz, {{kFicheroLogico, escenario_muestra::BytesMapaLogico(plano)}},
                         error)) {
            return false;
        }
        CopiarTextoCortado(mundo->DarFicheroEscenario(ESCENARIO_LOGICO), kLongitudNombreEscenario,
                           kFicheroLogico);
        return mundo->CargarFicherosEscenario(false) == 0;
    }

    bool Poblar() {
        for (int i = 0; i < reparto.jugadores; i++) {
            if (!Jugador(i)) {
                return false;
            }
        }
        const float interior = Configuracion::RadioCampos(reparto) * (40.0f / 90.0f);
        const float exterior = Configuracion::RadioCampos(reparto) * (120.0f / 90.0f);
        for (int p = 0; p < reparto.pueblosLibres; p++) {
            const float radio = p % 2 == 0 ? interior : exterior;
            if (!Pueblo(Configuracion::Rodear(Configuracion::Centro(reparto), radio, p,
                                              reparto.pueblosLibres))) {
                return false;
            }
        }
        CDatosIAMision* datos = mundo->DarDatosIA();
        if (mundo->PrepararCaminos() != 0 || !datos || datos->Init(mundo.get(), "") != 0) {
            return false;
        }
        mundo->CrearMapasVisibilidad(true, reparto.jugadores);
        mundo->ReiniciarVisibilidad(true, false);
        CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
        for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
            CEstrategiaEscaramuza* estrategia = crear ? crear() : new CEstrategiaEscaramuza;
            (void)estrategia->Init(mundo.get(), nullptr, kModoEscaramuzaNormal);
            civilizaciones[i]->PonerEstrategia(estrategia, 1);
            estrategia->IniciarCerebro();
        }
        return true;
    }

    // Player i's troops in rows of five about its camp, and its villages each with one more troop
    // held in it.
    bool Jugador(int i) {
        const std::string nombre = "Jugador" + std::to_string(i);
        CCivilizacion* civilizacion = mundo->CrearCivilizacion(nombre.c_str(), kRaza, i, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        civilizacion->PonerJugador(i);
        civilizacion->PonerLocal(i == reparto.local);
        const TVector2D campo = Configuracion::Campo(reparto, i);
        const int enCampo = reparto.tropasJugador - reparto.pueblosJugador;
        for (int t = 0; t < enCampo; t++) {
            const float x = campo.x + static_cast<float>(t % 5 - 2) * kPasoTropas;
            const float z = campo.z + static_cast<float>(t / 5 - 2) * kPasoTropas;
            if (!Tropa(civilizacion, t, CrearVector2D(x, z))) {
                return false;
            }
        }
        for (int p = 0; p < reparto.pueblosJugador; p++) {
            const TVector2D punto =
                Configuracion::Rodear(campo, kDistanciaPueblos, p, reparto.pueblosJugador);
            CPueblo* pueblo = Pueblo(punto);
            CTropa* guarnicion = pueblo ? Tropa(civilizacion, enCampo + p, punto) : nullptr;
            if (!guarnicion) {
                return false;
            }
            pueblo->EntrarTropa(guarnicion->DarHandle());
        }
        return true;
    }

    CTropa* Tropa(CCivilizacion* civilizacion, int t, const TVector2D& punto) {
        const TTipoTropa tipo = Tipo(t);
        return mundo->CrearTropa(civilizacion, 0.0f, CrearVector3(punto.x, 0.0f, punto.z),
                                 tipo.solo ? 1 : reparto.unidadesTropa, tipo.tipo, tipo.formacion,
                                 false);
    }

    // A village of the sample tree with its inhabitants, nobody's, on the map's village list.
    CPueblo* Pueblo(const TVector2D& punto) {
        auto* pueblo = new CPueblo;
        const std::string nombre =
            "Aldea" + std::to_string(mundo->DarMapa().DarPueblos().DarNumElementos());
        if (pueblo->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f, kDefinicionPueblo,
                         nombre.c_str(), mundo.get(), kHabitantesPueblo, -1, -1, nullptr,
                         kVisualPueblo) != 0 ||
            mundo->DarMapa().AnyadirPueblo(pueblo) < 0) {
            delete pueblo;
            return nullptr;
        }
        return pueblo;
    }

    const TRepartoEscaramuza reparto;
    CConfiguracionEscaramuza configuracion;  // the world's while it lives
    const TCrearEstrategia crear;
    std::unique_ptr<CMundo> mundo = std::make_unique<CMundo>();
    bool listo = false;
};

}  // namespace prueba

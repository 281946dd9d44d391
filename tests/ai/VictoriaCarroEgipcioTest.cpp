// The Egyptian cart mission can be won: while the cart waits at its road's first stop, the player
// sends the cohort, the archers and the centurion across the ford to the road ahead of it and sets
// them on the cart; the cart falls before it reaches the gate, and the script marks the objective
// done and ends the mission with the player's victory. Set on the pikemen that guard the cart
// instead, the Romans meet true pikemen, who thrust their pikes back. Left alone, the cart turns on
// the spot into its road and again at its stop, its team wheeling it round the wheels. Played
// headless through the game's own order manager and recorder, as the game mode plays it.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropaPiquero.h"
#include "combat/ComportamientoUnidadPiquero.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/bodies/CuerpoPiquero.h"
#include "tests/app/SumaMundo.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

using batalla_muestra::AtacarEnte;
using batalla_muestra::CPartidaBatalla;
using batalla_muestra::MoverTropa;

constexpr const char* kMision = "Misiones\\Egipcios\\Egipcios01.MSS";
// Far more steps than the fight takes, and than the cart needs to reach the gate unhindered: the
// bound only stops a game that never ends.
constexpr int kPasosMaximos = 15 * 60 * 4;
// Where the road runs between the cart's stop and the gate: the Romans wait for it there.
constexpr TVector2D kPuntoCamino{45.0f, 33.0f};
// Close enough to the point for a troop to count as there.
constexpr float kLlegada = 3.0f;
const std::vector<const char*> kTropas = {"Cohorte", "Sagitarios", "Centurion"};

bool EnCamino(CPartidaBatalla& partida, const char* tropa) {
    const CTropa* propia = partida.BuscarTropa("Romanos", tropa);
    if (!propia) {
        return false;
    }
    const TVector2D d = propia->DarPosicion2D().Diferencia(kPuntoCamino);
    return d.Modulo() <= kLlegada;
}

// How the play went: when the cohort reached the road, and whether its attack was given.
struct TJuego {
    int32_t tickLlegada = -1;
    bool atacado = false;
};

// Plays the mission as the player above does, setting the Romans on the Egyptian troop named once
// the cohort stands on the road, and calling cadaPaso after every step, until the game ends or
// the steps after the attack run out.
TJuego Jugar(CPartidaBatalla* partida, const std::vector<const char*>& romanos,
             const char* objetivo, int pasosTrasAtaque,
             const std::function<void(CPartidaBatalla&)>& cadaPaso) {
    TJuego juego;
    CMundo& mundo = partida->Mundo();
    while (mundo.DarTicks() < 5) {
        partida->Paso();
    }
    for (const char* tropa : romanos) {
        EXPECT_TRUE(MoverTropa(partida, "Romanos", tropa, kPuntoCamino)) << tropa;
    }
    const CTropa* atacada = partida->BuscarTropa("Egipcios", objetivo);
    if (!atacada) {
        ADD_FAILURE() << "no " << objetivo;
        return juego;
    }
    const int32_t idAtacada = atacada->DarHandle();
    // The attack is given once the cohort stands on the road; the manager refuses it while the
    // target is out of sight, and it is given again until one is recorded.
    const int32_t movimientos = partida->Grabador().DarNumOrdenesGrabadas();
    int restantes = pasosTrasAtaque;
    for (int paso = 0; !partida->Finalizada() && paso < kPasosMaximos && restantes > 0; paso++) {
        partida->Paso();
        cadaPaso(*partida);
        if (juego.atacado) {
            restantes--;
            continue;
        }
        if (!EnCamino(*partida, "Cohorte")) {
            continue;
        }
        juego.tickLlegada = juego.tickLlegada < 0 ? mundo.DarTicks() : juego.tickLlegada;
        for (const char* tropa : romanos) {
            EXPECT_TRUE(AtacarEnte(partida, "Romanos", tropa, idAtacada)) << tropa;
        }
        partida->Gestor().Actualizar();
        juego.atacado = partida->Grabador().DarNumOrdenesGrabadas() > movimientos;
    }
    return juego;
}

class VictoriaCarroEgipcio : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"carro_victoria",
                            {"Misiones/Egipcios/Egipcios01.MSS",
                             "Misiones/Egipcios/Egipcios01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(VictoriaCarroEgipcio, RomansWaitingOnTheRoadDestroyTheCartAndWin) {
    ASSERT_TRUE(raiz.Lista());
    prueba::CSalidaGrabada salida;
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Grabador().EmpezarGrabacion(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    const TJuego juego =
        Jugar(&partida, kTropas, "CarroVituallas", kPasosMaximos, [](CPartidaBatalla&) {});
    ASSERT_NE(juego.tickLlegada, -1) << "the cohort never reached the road";
    ASSERT_TRUE(juego.atacado) << "the cart was never in sight";
    ASSERT_TRUE(partida.Finalizada()) << "no end after " << kPasosMaximos << " steps";
    EXPECT_TRUE(partida.Victoria());
    ASSERT_EQ(partida.Objetivos().DarNumObjetivos(), 1);
    EXPECT_EQ(partida.Objetivos().ContarCumplidos(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
    // The cart fell at its stop: it never set off, and nothing asked after it once it was gone.
    EXPECT_EQ(salida.lineas,
              std::vector<std::string>{"\"El carro del farao ha sido destruido\" "});
}

// The escort's pikemen as the Roman attack meets them: whether every troop and soldier of theirs
// fights with the pike's behaviours and wears the pike's body, the thrusts they began, and the
// life they lost (a fallen soldier's whole life).
struct TPiqueros {
    int32_t soldados = -1;  // on the first step
    int32_t ajenos = 0;     // troop and soldier steps with another behaviour or body
    int32_t estocadas = 0;
    int32_t vidaInicial = 0;
    int32_t vidaFinal = 0;
    std::map<int32_t, bool> golpeando;  // by soldier id, on the last step
};

// Steps of the fight watched once the Romans are set on the pikemen: the cart falls, and the game
// ends, first.
constexpr int kPasosLucha = 450;
// Thrusts the pikemen begin and life they lose in that fight, with a margin: they begin about 9
// and lose about 1,000 (the southern troop falls).
constexpr int32_t kEstocadasMinimas = 4;
constexpr int32_t kHeridasMinimas = 400;
constexpr std::array<const char*, 2> kPiqueros = {"PiquerosNorte", "PiquerosSur"};

bool EsTropaPiquero(const CTropa& tropa) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    return tipo && tipo->base && std::string(tipo->base) == "PIQUERO" && tropa.DarComportamiento() &&
           tropa.DarComportamiento()->DarTipoComportamientoTropa() ==
               CComportamientoTropaPiquero::kTipo;
}

bool EsSoldadoPiquero(const CUnidad& unidad) {
    return unidad.DarComportamiento() &&
           unidad.DarComportamiento()->DarTipoComportamientoUnidad() ==
               CComportamientoUnidadPiquero::kTipo &&
           unidad.DarCuerpo() && unidad.DarCuerpo()->DarTipoCuerpo() == kCuerpoPiquero;
}

// A pike's thrust: straight ahead, the plain stroke, or from a crouch.
bool Estocada(const CCuerpoUnidad& cuerpo) {
    const int32_t animacion = cuerpo.DarAnimacionActual();
    return cuerpo.DarEstado() == ESTADO_CUERPO_ATACAR &&
           (animacion == ANIM_ATACAR_FRONTAL || animacion == ANIM_ATAQUE_1 ||
            animacion == ANIM_ATACAR_AGACHADO);
}

// Looks at both troops, found by name on every step.
void Observar(CPartidaBatalla& partida, TPiqueros* vista) {
    int32_t soldados = 0;
    int32_t vida = 0;
    for (const char* nombre : kPiqueros) {
        CTropa* tropa = partida.BuscarTropa("Egipcios", nombre);
        if (!tropa) {
            continue;
        }
        vista->ajenos += EsTropaPiquero(*tropa) ? 0 : 1;
        for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
            const CUnidad& unidad = *it.DarElemento();
            soldados++;
            vida += unidad.DarVida();
            vista->ajenos += EsSoldadoPiquero(unidad) ? 0 : 1;
            const bool golpea = unidad.DarCuerpo() && Estocada(*unidad.DarCuerpo());
            bool& antes = vista->golpeando[unidad.DarHandle()];
            vista->estocadas += golpea && !antes ? 1 : 0;
            antes = golpea;
        }
    }
    if (vista->soldados < 0) {
        vista->soldados = soldados;
        vista->vidaInicial = vida;
    }
    vista->vidaFinal = vida;
}

// The pikemen that guard the cart are true pikemen, and the pike's behaviours and body act when
// the player sets the Romans on the southern troop of them from the road: the pikemen thrust
// again and again and are struck in turn. Alike in two games.
TEST_F(VictoriaCarroEgipcio, ThePikemenGuardingTheCartThrustTheirPikesAtTheRomansAlikeInTwoGames) {
    ASSERT_TRUE(raiz.Lista());
    prueba::CSalidaGrabada salida;
    TPiqueros vistas[2];
    uint64_t sumas[2] = {};
    int32_t finales[2] = {};
    for (int i = 0; i < 2; i++) {
        CPartidaBatalla partida(kMision);
        ASSERT_EQ(partida.Preparar(), 0);
        ASSERT_EQ(partida.Empezar(), 0);
        TPiqueros* vista = &vistas[i];
        const TJuego juego = Jugar(&partida, kTropas, "PiquerosSur", kPasosLucha,
                                   [vista](CPartidaBatalla& p) { Observar(p, vista); });
        ASSERT_TRUE(juego.atacado) << "the pikemen were never in sight";
        finales[i] = partida.Mundo().DarTicks();
        sumas[i] = suma_mundo::Suma(partida.Mundo());
    }
    const TPiqueros& vista = vistas[0];
    EXPECT_EQ(vista.soldados, 24) << "two troops of twelve";
    EXPECT_EQ(vista.ajenos, 0) << "a pikeman fought or was drawn as another kind";
    EXPECT_GE(vista.estocadas, kEstocadasMinimas);
    EXPECT_GE(vista.vidaInicial - vista.vidaFinal, kHeridasMinimas);
    EXPECT_EQ(vistas[1].estocadas, vista.estocadas);
    EXPECT_EQ(vistas[1].vidaFinal, vista.vidaFinal);
    EXPECT_EQ(finales[1], finales[0]);
    EXPECT_EQ(sumas[1], sumas[0]);
}

// Steps in which the cart, left alone, turns into its road and then at its first stop.
constexpr int kPasosGiros = 300;

// How far the cart turned right in its turning formation, and while in no turning formation.
struct TGiros {
    float derecha = 0.0f;
    float sinGiro = 0.0f;
    bool enTiro = false;  // back in harness, its standard formation, at the end
};

// The cart stands at the road's start facing north: it turns right into the road, a quarter
// turn, and again at its first stop, towards the gate; each turn on the spot is made in its
// right-turning formation, the team wheeling the cart round its wheels, and the cart is back in
// harness once turned.
TEST_F(VictoriaCarroEgipcio, TheCartTurnsOnTheSpotWithItsTeamWheelingItRound) {
    ASSERT_TRUE(raiz.Lista());
    CPartidaBatalla partida(kMision);
    ASSERT_EQ(partida.Preparar(), 0);
    ASSERT_EQ(partida.Empezar(), 0);
    const CTropa* carro = partida.BuscarTropa("Egipcios", "CarroVituallas");
    ASSERT_TRUE(carro);
    const int32_t id = carro->DarHandle();
    float angulo = carro->DarAngulo();
    TGiros giros;
    for (int paso = 0; paso < kPasosGiros; paso++) {
        partida.Paso();
        CEnte* ente = partida.Mundo().DarTablaEntes().BuscarHandle(id);
        const CTropa* t = ente ? ente->ComoTropa() : nullptr;
        ASSERT_TRUE(t) << "the cart is gone";
        float giro = t->DarAngulo() - angulo;
        NormalizarAnguloPi(&giro);
        angulo = t->DarAngulo();
        const uint32_t flags = t->DarFormacion() ? t->DarFormacion()->flags : 0;
        if ((flags & FLAG_GIRO_DER) != 0) {
            giros.derecha -= giro;
        } else {
            giros.sinGiro += std::fabs(giro);
        }
        giros.enTiro = (flags & FLAG_STANDARD) != 0;
    }
    // A quarter turn, then about a twelfth of a turn.
    EXPECT_GT(giros.derecha, 1.8f) << "the cart did not turn right on its road in its team";
    EXPECT_LT(giros.sinGiro, 0.2f) << "the cart turned without its team wheeling it";
    EXPECT_TRUE(giros.enTiro) << "the cart stayed in a turning formation";
}

}  // namespace

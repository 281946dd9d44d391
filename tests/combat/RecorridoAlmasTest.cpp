// The temple's acolytes on the Nile as the game loads the mission, the player's orders given
// through the game's order manager as a click gives them: the Kushite raiders and riders wound a
// troop of the army before Buhen; the player brings it back south, out of the fight, walks the
// acolytes over and has them give their lives one by one to close its wounds. Each acolyte given
// up is worth three times his life, shared among the troop's soldiers. Troops are held by their
// ids; every wait has a bound; each scene is played twice and both games end in the same world
// bytes. On the same field the pharaoh's guard, told to run across the north bridge, pays for its
// run with its mana, and the old king of Kush, come with his fourth rank, encourages his host.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kNubia = "Misiones\\Egipcios\\Egipcios02.MSS";
constexpr const char* kJugador = "Egipcios";
// The most any step of the scene waits, in ticks.
constexpr int kPasosEspera = 15 * 300;
// Ticks a wounded troop stands out of the fight, its wounds unchanged, before it is healed.
constexpr int32_t kPasosCalma = 30;
// Where a wounded troop goes back to, on the field south of Buhen, by the acolytes.
const TVector2D kRetirada{20.0f, 37.0f};
// Where the acolytes stand to work: beside the wounded troop, well within the souls' reach.
const TVector2D kAlLado{0.0f, 3.0f};
// Wounds that send a troop back.
constexpr int32_t kHeridasMinimas = 40;

// The hit points the troop's living soldiers have, and those they lack.
int32_t Vida(const CTropa* tropa) {
    int32_t vida = 0;
    for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
        vida += std::max(0, n->elemento->DarVida());
    }
    return vida;
}
int32_t Heridas(const CTropa* tropa) {
    return tropa->DarDefUnidad()->vida * tropa->DarUnidades().DarNumElementos() - Vida(tropa);
}

// The Nile headless, with the acolytes and the troop they heal held by id.
class CEscena {
public:
    CEscena() : partida(kNubia) {}

    bool Empezar() {
        if (partida.Preparar() != 0 || partida.Empezar() != 0) {
            return false;
        }
        acolitos = Id(kJugador, "Acolitos");
        return acolitos != -1;
    }
    int32_t Id(const char* civilizacion, const char* nombre) {
        return pasos_partida::Id(partida, civilizacion, nombre);
    }
    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    bool PasarHasta(int pasos, const std::function<bool()>& condicion) {
        return pasos_partida::PasarHasta(partida, pasos, condicion);
    }
    // The player's order to the troop of that name, as a click gives it, and the step that
    // carries it out.
    template <typename FOrden>
    bool Ordenar(const char* tropa, FOrden orden) {
        const bool dada = batalla_muestra::OrdenarTropa(&partida, kJugador, tropa, orden);
        partida.Paso();
        return dada;
    }
    // Whether the troop stands, out of any fight.
    bool Quieta(int32_t id) {
        const CTropa* tropa = Tropa(id);
        const CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
        return tropa && comportamiento && !comportamiento->EstaEnCombate() &&
               !comportamiento->TieneObjetivo() &&
               tropa->DarControl().DarEstado() == ESTADO_QUIETO &&
               tropa->DarControl().DarSubestado() == SUBESTADO_QUIETO;
    }

    CPartidaBatalla partida;
    int32_t acolitos = -1;
    int32_t herida = -1;
};

class RecorridoAlmasTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{
        "recorrido_almas",
        {"Misiones/Egipcios/Egipcios02.MSS", "Misiones/Egipcios/Egipcios02.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

void JugarAlmas(CEscena& juego) {
    ASSERT_TRUE(juego.Empezar()) << "the mission did not start with the acolytes";
    const TDefHabilidad* almas = BuscarDefHabilidad(NombreInterno("ALMAS"));
    ASSERT_NE(almas, nullptr);
    const int32_t vidaAcolito = juego.Tropa(juego.acolitos)->DarDefUnidad()->vida;
    const int32_t porAlma = vidaAcolito * almas->factorRecuperacion;
    ASSERT_GT(porAlma, 0);

    // The player first brings the acolytes to the field south of Buhen.
    ASSERT_TRUE(juego.Ordenar("Acolitos", [&](TListaSeleccion* s) {
        juego.partida.Gestor().DarOrdenMoverTropas(kRetirada.Sumar(kAlLado), 0, -1, 0.0f, -1.0f, s);
    }));

    // The Kushite raiders come over the north bridge and shoot at the army before Buhen; the
    // first troop of it that bleeds is sent back south to the acolytes, out of their reach.
    const char* tropaHerida = nullptr;
    ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] {
        for (const char* tropa : {"GuardiaFaraon", "Lanceros", "LancerosTebas"}) {
            const CTropa* t = juego.Tropa(juego.Id(kJugador, tropa));
            if (t && Heridas(t) > kHeridasMinimas) {
                tropaHerida = tropa;
                juego.herida = t->DarHandle();
                return true;
            }
        }
        return false;
    })) << "no troop of the army was wounded";
    ASSERT_TRUE(juego.Ordenar(tropaHerida, [&](TListaSeleccion* s) {
        juego.partida.Gestor().DarOrdenMoverTropas(kRetirada, 0, -1, 0.0f, -1.0f, s);
    }));
    // There it stands a while out of any fight, its wounds no longer growing.
    int32_t calma = 0;
    int32_t vistas = -1;
    ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] {
        const CTropa* t = juego.Tropa(juego.herida);
        const int32_t h = t ? Heridas(t) : -1;
        calma = h > 0 && h == vistas && juego.Quieta(juego.herida) ? calma + 1 : 0;
        vistas = h;
        return calma >= kPasosCalma;
    })) << "the wounded troop never stood back out of the fight";

    // The player walks the acolytes over to the wounded troop.
    ASSERT_NE(juego.Tropa(juego.herida), nullptr);
    const TVector2D junto = juego.Tropa(juego.herida)->DarPosicion2D().Sumar(kAlLado);
    ASSERT_TRUE(juego.Ordenar("Acolitos", [&](TListaSeleccion* s) {
        juego.partida.Gestor().DarOrdenMoverTropas(junto, 0, -1, 0.0f, -1.0f, s);
    }));
    ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] { return juego.Quieta(juego.acolitos); }))
        << "the acolytes never came over";

    // Their souls on the wounded troop, as a click on it gives it; its wounds as they stand then
    // (it heals a little by itself meanwhile) ask for the souls.
    ASSERT_NE(juego.Tropa(juego.acolitos), nullptr) << "the acolytes fell";
    ASSERT_NE(juego.Tropa(juego.herida), nullptr);
    const int32_t heridas = Heridas(juego.Tropa(juego.herida));
    const int32_t vidaAntes = Vida(juego.Tropa(juego.herida));
    const int32_t acolitosAntes = juego.Tropa(juego.acolitos)->DarUnidades().DarNumElementos();
    const int32_t almasPedidas = std::min((heridas + porAlma - 1) / porAlma, acolitosAntes);
    ASSERT_GE(almasPedidas, 1);

    ASSERT_TRUE(juego.Ordenar("Acolitos", [&](TListaSeleccion* s) {
        juego.partida.Gestor().DarOrdenEjecutarHabilidad("ALMAS", juego.herida, {0.0f, 0.0f},
                                                         0, s);
    }));
    ASSERT_NE(juego.Tropa(juego.acolitos), nullptr);
    ASSERT_EQ(juego.Tropa(juego.acolitos)->DarControl().DarTipoAccion(), ACCION_ALMAS)
        << "the souls were refused";
    ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] {
        const CTropa* tropa = juego.Tropa(juego.acolitos);
        return !tropa || tropa->DarControl().DarTipoAccion() != ACCION_ALMAS;
    })) << "the acolytes never ended their sacrifice";

    // One acolyte gone for each soul's worth of wounds, and the wounds closed by most of that:
    // each soul is shared evenly among the troop's soldiers, and a whole one's share is lost.
    const CTropa* acolitos = juego.Tropa(juego.acolitos);
    const int32_t dados = acolitosAntes - (acolitos ? acolitos->DarUnidades().DarNumElementos() : 0);
    EXPECT_EQ(dados, almasPedidas) << "the acolytes gave a different number of lives";
    const CTropa* sanada = juego.Tropa(juego.herida);
    ASSERT_NE(sanada, nullptr);
    const int32_t curado = Vida(sanada) - vidaAntes;
    EXPECT_GE(4 * curado, 3 * std::min(heridas, dados * porAlma)) << "the wounds did not close";
}

TEST_F(RecorridoAlmasTest, TheAcolytesGiveTheirLivesOneByOneToCloseAWoundedTroopsWounds) {
    pasos_partida::JugarDosVeces<CEscena>(raiz.DarRaiz() + "/mundo.sav", JugarAlmas);
}

// The guard, told to run to the east bank before the bridge site, runs faster than it walks and
// pays the run's mana every tick it runs; it stops running once it is there or its mana is spent.
void JugarCarrera(CEscena& juego) {
    ASSERT_TRUE(juego.Empezar());
    const int32_t guardia = juego.Id(kJugador, "GuardiaFaraon");
    ASSERT_NE(guardia, -1);
    const TDefHabilidad* fisico = BuscarDefHabilidad(NombreInterno("FISICO"));
    ASSERT_NE(fisico, nullptr);
    ASSERT_TRUE(juego.Ordenar("GuardiaFaraon", [&](TListaSeleccion* s) {
        juego.partida.Gestor().DarOrdenMoverTropas({40.0f, 46.0f}, OPCION_CORRER, -1, 0.0f, -1.0f,
                                                   s);
    }));
    ASSERT_NE(juego.Tropa(guardia), nullptr);
    ASSERT_TRUE(juego.Tropa(guardia)->EstaCorriendo()) << "the guard did not run";
    EXPECT_GT(juego.Tropa(guardia)->DarVelocidad(), juego.Tropa(guardia)->DarVelocidadAndar());
    int32_t corriendo = 0;
    int32_t pagado = 0;
    int32_t mana = juego.Tropa(guardia)->DarMana();
    ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] {
        const CTropa* t = juego.Tropa(guardia);
        if (!t || !t->EstaCorriendo()) {
            return true;
        }
        corriendo++;
        pagado += mana - t->DarMana();
        mana = t->DarMana();
        return false;
    })) << "the guard never stopped running";
    // Each tick of the run costs the run's mana; the guard's own recovery, which runs while no
    // ability holds it, gives back at most a point of it.
    const int32_t porPaso = fisico->gastoManaContinuoTropa.Calcular(0);
    ASSERT_GT(porPaso, 1);
    EXPECT_GE(corriendo, 15 * 5) << "the run was cut short";
    EXPECT_GE(pagado, corriendo * (porPaso - 1)) << "the run cost the guard too little mana";
    EXPECT_LE(pagado, corriendo * porPaso) << "the run cost the guard too much mana";
}

TEST_F(RecorridoAlmasTest, ThePharaohsGuardRunsAcrossTheBridgeAndPaysTheRunsManaEveryTick) {
    pasos_partida::JugarDosVeces<CEscena>(raiz.DarRaiz() + "/mundo.sav", JugarCarrera);
}

// The old king of Kush comes with his fourth rank: the host camped about him carries its
// encouragement.
void JugarRey(CEscena& juego) {
    ASSERT_TRUE(juego.Empezar());
    const int32_t rey = juego.Id("Kush", "ReyKush");
    const int32_t hueste = juego.Id("Kush", "HuesteSur");
    ASSERT_NE(rey, -1);
    ASSERT_NE(hueste, -1);
    const CUnidad* jefe = juego.Tropa(rey)->DarUnidadEspecial(UNIDAD_CENTURION);
    ASSERT_NE(jefe, nullptr);
    EXPECT_EQ(jefe->DarNivelCenturion(), 4);
    EXPECT_TRUE(juego.PasarHasta(15 * 5, [&] {
        const CTropa* t = juego.Tropa(hueste);
        return t && t->TieneHabilidadActiva(InternarNombre("MEJORIA_GENERAL_EGIPCIO_NIVEL_4"));
    })) << "the king's host never carried his fourth rank's encouragement";
}

TEST_F(RecorridoAlmasTest, TheOldKingOfKushComesWithHisFourthRankAndEncouragesHisHost) {
    pasos_partida::JugarDosVeces<CEscena>(raiz.DarRaiz() + "/mundo.sav", JugarRey);
}

}  // namespace

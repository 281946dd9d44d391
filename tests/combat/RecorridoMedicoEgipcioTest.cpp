// The Egyptian priest who goes with the Nubian archers, on the Nile as the game loads the mission,
// his orders given as a click gives them: through the game's order manager, with the troop alone
// selected. He calls up a mirage of the Kushite lancers who come to finish the middle bridge: a
// troop of their kind appears on Egypt's side, marked as his, and walks where the player sends
// it; the call costs him most of his mana, which he prays back meanwhile until it is full. Troops are
// held by their ids; every wait has a bound; the scene is played twice and both games end in the
// same world bytes.
#include <functional>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "ai/analysis/ConsultasTropa.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "defs/DefUnidad.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kNubia = "Misiones\\Egipcios\\Egipcios02.MSS";
// The mirage is called up from this far at most (the ability's *RANGO_MAXIMO is 20).
constexpr float kAlcanceEspejismo = 19.0f;

// The Nile headless: troops by id, the player's orders through the order manager.
class CNilo {
public:
    CNilo() : partida(kNubia) {}

    bool Empezar() { return partida.Preparar() == 0 && partida.Empezar() == 0; }
    int32_t Id(const char* civilizacion, const char* nombre) {
        return pasos_partida::Id(partida, civilizacion, nombre);
    }
    CTropa* Tropa(int32_t id) { return BuscarTropaViva(&partida.Mundo(), id); }
    float Distancia2(int32_t id, TVector2D punto) {
        const CTropa* tropa = Tropa(id);
        if (!tropa) {
            return 1e9f;
        }
        const TVector2D d = tropa->DarPosicion2D().Diferencia(punto);
        return d.x * d.x + d.z * d.z;
    }
    int32_t TipoAccion(int32_t id) {
        const CTropa* tropa = Tropa(id);
        return tropa ? tropa->DarControl().DarTipoAccion() : -1;
    }
    // Steps until the condition holds, at most that many steps; whether it held.
    bool Hasta(int pasos, const std::function<bool()>& condicion) {
        for (int i = 0; i < pasos && !condicion(); i++) {
            partida.Paso();
        }
        return condicion();
    }

    // The orders, given as the interface gives them, and the step that carries them out.
    void Habilidad(int32_t id, const char* habilidad, int32_t objetivo) {
        {
            CSeleccionTropa seleccion(id);
            partida.Gestor().DarOrdenEjecutarHabilidad(habilidad, objetivo, {0.0f, 0.0f}, 0,
                                                       &seleccion.lista);
        }
        partida.Paso();
    }
    void Mover(int32_t id, TVector2D punto) {
        {
            CSeleccionTropa seleccion(id);
            partida.Gestor().DarOrdenMoverTropas(punto, 0, -1, 0.0f, -1.0f, &seleccion.lista);
        }
        partida.Paso();
    }

    CPartidaBatalla partida;

private:
    // The troop alone selected, as a click selects it, while the order is given.
    struct CSeleccionTropa {
        explicit CSeleccionTropa(int32_t id) : entrada{id, ENTRADA_TROPA} {
            (void)lista.Anyadir(&entrada);
        }
        ~CSeleccionTropa() { lista.Vaciar(); }
        TEntradaSeleccion entrada;
        TListaSeleccion lista;
    };
};

class RecorridoMedicoEgipcioTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{
        "recorrido_medico_egipcio",
        {"Misiones/Egipcios/Egipcios02.MSS", "Misiones/Egipcios/Egipcios02.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The priest waits by Buhen until the Kushite lancers stand at the bridge site within his reach,
// calls up their mirage, prays his mana back and meanwhile sends the mirage across the field.
void JugarSacerdote(CNilo& nilo) {
    ASSERT_TRUE(nilo.Empezar());
    const int32_t sacerdote = nilo.Id("Egipcios", "Sacerdote");
    const int32_t lanceros = nilo.Id("Kush", "Pontoneros");
    ASSERT_NE(sacerdote, -1);
    ASSERT_NE(lanceros, -1);
    ASSERT_TRUE(nilo.Hasta(15 * 60, [&] {
        const CTropa* s = nilo.Tropa(sacerdote);
        return s && nilo.Distancia2(lanceros, s->DarPosicion2D()) <
                        kAlcanceEspejismo * kAlcanceEspejismo;
    })) << "the lancers never came within the priest's reach";
    const int32_t manaMaximo = nilo.Tropa(sacerdote)->DarManaMaximo();
    ASSERT_EQ(nilo.Tropa(sacerdote)->DarMana(), manaMaximo);

    nilo.Habilidad(sacerdote, "ESPEJISMO_MANEJABLE", lanceros);
    ASSERT_EQ(nilo.TipoAccion(sacerdote), ACCION_ESPEJISMO_MANEJABLE)
        << "the mirage order was refused";
    ASSERT_TRUE(nilo.Hasta(15 * 20, [&] {
        CTropa* s = nilo.Tropa(sacerdote);
        return s && s->DarEspejismos().DarNumElementos() > 0;
    })) << "no mirage came up";
    CTropa* s = nilo.Tropa(sacerdote);
    ASSERT_EQ(s->DarEspejismos().DarNumElementos(), 1);
    const int32_t espejismo = s->DarEspejismos().DarCabeza()->elemento;
    const CTropa* e = nilo.Tropa(espejismo);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->DarCivilizacion(), s->DarCivilizacion()) << "the mirage is not Egypt's";
    EXPECT_STREQ(e->DarDefUnidad()->tipo, nilo.Tropa(lanceros)->DarDefUnidad()->tipo);
    EXPECT_EQ(e->DarIdEspejismo(), sacerdote);
    // The call took at least four fifths of his mana; a few ticks of regaining are allowed.
    const int32_t manaTrasEspejismo = s->DarMana();
    EXPECT_LE(manaTrasEspejismo, manaMaximo / 5 + 15) << "the mirage cost the priest nothing";

    // Out on the field east of Buhen, toward the river.
    const TVector2D destino = e->DarPosicion2D().Sumar(CrearVector2D(6.0f, 0.0f));

    // He kneels to pray at once; meanwhile the player's mirage answers the player: it walks to
    // the point he gives it.
    nilo.Habilidad(sacerdote, "REZAR", -1);
    ASSERT_EQ(nilo.TipoAccion(sacerdote), ACCION_REZAR) << "the prayer was refused";
    nilo.Mover(espejismo, destino);
    EXPECT_TRUE(nilo.Hasta(15 * 20, [&] { return nilo.Distancia2(espejismo, destino) < 2.0f; }))
        << "the mirage did not walk where the player sent it";
    ASSERT_TRUE(nilo.Hasta(15 * 20, [&] { return nilo.TipoAccion(sacerdote) != ACCION_REZAR; }))
        << "the priest never ended his prayer";
    s = nilo.Tropa(sacerdote);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->DarMana(), manaMaximo) << "the prayer ended before his mana was full";
}

TEST_F(RecorridoMedicoEgipcioTest, ThePriestOnTheNileCallsUpAMirageTheLancersThePlayerLeadsAndPraysHisManaBack) {
    pasos_partida::JugarDosVeces<CNilo>(raiz.DarRaiz() + "/mundo.sav", JugarSacerdote);
}

}  // namespace

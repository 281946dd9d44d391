// Which action a troop's order record installs in its controller, and what a record whose action
// cannot start leaves behind.
#include <string>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "combat/actions/Accion.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "tests/combat/MundoCasaTorre.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "world/NombresInternos.h"

namespace {

// Builds order records with CControlTropa::Registro, hands them to EjecutarOrdenTropa and reads
// the result back from the controller: DarTipoAccion gives the installed action's type or -1, and
// DarAccion gives the object itself. The fixture adds nothing to MundoCasaTorre, whose world, casa
// and Tropa helper the tests use. Two tests go in through AtacarProtegiendo and UnirTropas instead
// of an order record, and one drives Actualizar by hand to follow an action from its walk to its
// end.
class ControlTropaAccionesTest : public MundoCasaTorre {};

TEST_F(ControlTropaAccionesTest, EachOrderCodeInstallsItsAction) {
    CTropa* torre = Tropa(roma, 30.0f, "TORRE");
    CTropa* otra = Tropa(roma, 40.0f);
    struct Caso {
        std::string que;
        int32_t codigo;
        int32_t valor;
        uint8_t bandera;
        bool resultado;
        // The value is read back through DarTipoAccion, so -1 also states that a refused order
        // installed nothing on a troop that had no action.
        int32_t accion;  // the action type installed; -1 none
    };
    // One code can lead to different actions or to none. OT_IR_A_TROPA gives ACCION_IR_A_TROPA for
    // a plain troop, ACCION_UNIR_MAQUINA for the tower with bandera 1, and a refusal for handle
    // 0x1FFF. A live handle of the wrong kind is refused too: OT_CRUZAR_PUERTA with the handle of
    // otra, a troop, installs nothing.
    const Caso casos[] = {
        {"going to a troop", OT_IR_A_TROPA, otra->DarHandle(), 0, true, ACCION_IR_A_TROPA},
        {"boarding a manned machine", OT_IR_A_TROPA, torre->DarHandle(), 1, true,
         ACCION_UNIR_MAQUINA},
        {"going to a troop that is gone", OT_IR_A_TROPA, 0x1FFF, 0, false, -1},
        {"a ram at a structure", OT_CRUZAR_PUERTA, casa->DarHandle(), 0, true, ACCION_PUERTA},
        {"a ram at no structure", OT_CRUZAR_PUERTA, otra->DarHandle(), 0, false, -1},
        {"a repair", OT_REPARAR, casa->DarHandle(), 0, true, ACCION_REPARAR},
        {"a stance", OT_POSTURA, -1, 1, true, ACCION_ESCALAS},
        {"a heal without the ability's definition", OT_CURAR_TROPA, otra->DarHandle(), 0, false,
         -1},
        {"a wall ability, whose action is not made yet", OT_HABILIDAD_MURALLA, -1, 0, false, -1},
    };
    for (const Caso& caso : casos) {
        // A new troop for each row keeps an earlier row's action from being read as this row's
        // result.
        CTropa* tropa = Tropa(roma, 5.0f);
        CControlTropa& control = tropa->DarControl();
        TOrdenTropa orden = CControlTropa::Registro(caso.codigo, casa->DarPosicion2D(), caso.valor);
        orden.bandera = caso.bandera;
        // Registro takes no action type, so the field is filled in here; the stance row expects
        // the same type to be installed.
        orden.tipoAccion = caso.codigo == OT_POSTURA ? ACCION_ESCALAS : 0;
        EXPECT_EQ(control.EjecutarOrdenTropa(orden), caso.resultado) << caso.que;
        EXPECT_EQ(control.DarTipoAccion(), caso.accion) << caso.que;
    }
}

// A troop that an action sends on its way engages nobody by itself on the way; when the action
// ends early (the other troop is gone), the engagement comes back once the troop stands idle.
TEST_F(ControlTropaAccionesTest, ATroopSentOnItsWayEngagesAgainOnceItsActionEndedEarly) {
    CTropa* tropa = Tropa(roma, 5.0f);
    CTropa* otra = Tropa(roma, 40.0f);
    CControlTropa& control = tropa->DarControl();
    const CCerebroTropa* cerebro = tropa->DarCerebro();
    ASSERT_NE(cerebro, nullptr);
    ASSERT_EQ(cerebro->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO, 0u);
    TOrdenTropa orden = CControlTropa::Registro(OT_IR_A_TROPA, otra->DarPosicion2D(),
                                                otra->DarHandle());
    ASSERT_TRUE(control.EjecutarOrdenTropa(orden));
    // The action looks at the other troop every sixth tick.
    for (int i = 0; i < 7; ++i) {
        control.Actualizar();
    }
    ASSERT_EQ(control.DarTipoAccion(), ACCION_IR_A_TROPA);
    ASSERT_EQ(control.DarEstado(), ESTADO_MOVER);
    EXPECT_NE(cerebro->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO, 0u) << "on its way";

    // The action must end on the next update after the other troop goes, so the checks that it was
    // under way come before this.
    mundo.DestruirTropa(otra);
    control.Actualizar();
    EXPECT_EQ(control.DarTipoAccion(), -1) << "the action ended";
    (void)control.Parar();
    // The brain's flag is read after one more update, because the troop has to be standing idle
    // before the engagement returns.
    control.Actualizar();
    EXPECT_EQ(cerebro->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO, 0u) << "idle";
}

TEST_F(ControlTropaAccionesTest, AFailedStartKeepsTheActionInProgress) {
    CTropa* tropa = Tropa(roma, 5.0f);
    CControlTropa& control = tropa->DarControl();
    TOrdenTropa reparar = CControlTropa::Registro(OT_REPARAR, {}, casa->DarHandle());
    ASSERT_TRUE(control.EjecutarOrdenTropa(reparar));
    // Keeping the pointer and not the type also catches an action that was dropped and replaced by
    // another of the same kind.
    const CAccion* antes = control.DarAccion();
    EXPECT_FALSE(control.EjecutarOrdenTropa(CControlTropa::Registro(OT_IR_A_TROPA, {}, 0x1FFF)));
    EXPECT_EQ(control.DarAccion(), antes);
}

TEST_F(ControlTropaAccionesTest, AnEntryOrderWalksToTheEntryAndArrivalStartsGoingIn) {
    CTropa* tropa = Tropa(roma, 5.0f);
    CControlTropa& control = tropa->DarControl();
    EXPECT_EQ(control.DarIdEntrada(), -1);
    TOrdenTropa orden = CControlTropa::Registro(OT_ENTRAR_ESTRUCTURA, {}, casa->DarHandle());
    ASSERT_TRUE(control.EjecutarOrdenTropa(orden));
    ASSERT_NE(tropa->DarFlags() & FLAG_TROPA_ENTRANDO, 0u);
    EXPECT_EQ(tropa->DarIdEstructuraEntrada(), casa->DarHandle());
    EXPECT_EQ(control.DarEstado(), ESTADO_MOVER);
    EXPECT_NE(tropa->DarCerebro()->DarFlags() & CEREBRO_SIN_ENFRENTAMIENTO, 0u);
    EXPECT_TRUE(control.IrAEntradaDe(casa));
    // Called directly in place of walking the troop to the door; DarIdEntrada goes from -1 to the
    // house's handle here, not when the order is given.
    EXPECT_TRUE(control.DarAccionEntrar(casa->DarHandle()));
    EXPECT_EQ(control.DarIdEntrada(), casa->DarHandle());
}

TEST_F(ControlTropaAccionesTest, AProtectingAttackOnAStructureReplacesTheActionOnlyWhenItStarts) {
    CTropa* tropa = Tropa(roma, 5.0f);
    CControlTropa& control = tropa->DarControl();
    ASSERT_TRUE(control.EjecutarOrdenTropa(CControlTropa::Registro(OT_REPARAR, {}, casa->DarHandle())));
    const CAccion* antes = control.DarAccion();
    // A null target is refused before the repair is touched; the valid call below then replaces
    // that same repair.
    EXPECT_FALSE(control.AtacarProtegiendo(nullptr));
    EXPECT_EQ(control.DarAccion(), antes);
    EXPECT_TRUE(control.AtacarProtegiendo(casa));
    EXPECT_EQ(control.DarTipoAccion(), ACCION_ATACAR_PROTEGIENDO);
}

TEST_F(ControlTropaAccionesTest, JoiningTroopsStartsTheJoinAction) {
    CTropa* tropa = Tropa(roma, 5.0f);
    CTropa* otra = Tropa(roma, 8.0f);
    // Troops to join are passed as handles, with the length of the array beside it.
    const int32_t ids[] = {otra->DarHandle()};
    ASSERT_TRUE(tropa->DarControl().UnirTropas(ids, 1, 15));
    EXPECT_EQ(tropa->DarControl().DarTipoAccion(), ACCION_UNIR_TROPAS);
}

}  // namespace

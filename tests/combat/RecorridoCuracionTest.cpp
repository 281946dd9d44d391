// The sample content heals in play: at the ford, the Roman medic waiting behind the archers heals
// the soldiers the Gallic arrows wound near it by itself, and once the Gauls have fallen the
// player's heal order sends it across the ford to the cohort, whose soldiers it heals one by one.
// A heal counts when a soldier's hit points rise as the medic's healing action finishes with it as
// its patient. The battle is played from the mission file as the game loads it, with the orders of
// its recording given live; two games give the same world bytes.
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/actions/AccionCuracionRapida.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

using batalla_muestra::CPartidaBatalla;

// Steps the medic may take to cross the ford and heal a soldier of the cohort, many times over:
// the bound only stops one that never does.
constexpr int kPasosCuracionOrdenada = 1500;
// Heals the medic sent to the cohort must give, more than one: a single heal could land by
// chance. By itself it heals the one soldier the short battle wounds within its reach.
constexpr int kCuracionesMinimas = 2;

// A soldier healed: its troop, and whether the player had sent the medic.
struct TCuracion {
    std::string tropa;
    bool ordenada = false;
};

// Watches the medic's healing action step by step: the patient it is paying for, with its hit
// points and the amount it will get, and the heals that land.
class CVigiaCuracion {
public:
    explicit CVigiaCuracion(CPartidaBatalla* partida) : partida(partida) {}

    void Mirar(bool ordenada) {
        const CUnidad* antes = Buscar(idPaciente);
        if (antes && antes->DarVida() > vidaUltima &&
            antes->DarVida() >= vidaPaciente + vidaACurar && vidaACurar > 0 &&
            !SigueCurando(idPaciente)) {
            curaciones.push_back({antes->DarTropa()->DarNombre(), ordenada});
        }
        Anotar();
    }

    std::vector<TCuracion> curaciones;

private:
    const CAccionCuracionRapida* Accion() const {
        CTropa* medico = partida->BuscarTropa("Romanos", "Medico");
        return medico ? dynamic_cast<const CAccionCuracionRapida*>(medico->DarControl().DarAccion())
                      : nullptr;
    }
    // Whether the action still waits on that patient's healing.
    bool SigueCurando(int32_t id) const {
        const CAccionCuracionRapida* accion = Accion();
        return accion && accion->DarIdPaciente() == id && accion->DarPasoPaciente() == 2;
    }
    const CUnidad* Buscar(int32_t id) const {
        CEnte* ente = id == -1 ? nullptr : partida->Mundo().DarTablaEntes().BuscarHandle(id);
        return ente ? ente->ComoUnidad() : nullptr;
    }
    // The patient paid for and still waiting, with its hit points when paid for and the amount
    // due.
    void Anotar() {
        const CAccionCuracionRapida* accion = Accion();
        const bool pagado = accion && accion->DarPasoPaciente() == 2;
        const CUnidad* paciente = pagado ? Buscar(accion->DarIdPaciente()) : nullptr;
        if (!paciente) {
            idPaciente = -1;
            vidaACurar = 0;
            return;
        }
        if (paciente->DarHandle() != idPaciente) {
            idPaciente = paciente->DarHandle();
            vidaPaciente = paciente->DarVida();
            vidaACurar = accion->DarVidaACurar();
        }
        vidaUltima = paciente->DarVida();
    }

    CPartidaBatalla* partida;
    int32_t idPaciente = -1;
    int32_t vidaPaciente = 0;
    int32_t vidaACurar = 0;
    // Its hit points at the last step: a heal raises them.
    int32_t vidaUltima = 0;
};

// What one game showed.
struct TRecorrido {
    bool batallaAcabada = false;
    bool ordenAceptada = false;
    std::vector<TCuracion> curaciones;
    prueba::TBytesArchivo bytes;
};

class RecorridoCuracionTest : public ::testing::Test {
protected:
    // The battle with its recorded orders given live until the script ends it, then the player's
    // heal order on the cohort, as the interface gives it with the medic alone selected, until
    // soldiers of the cohort are healed.
    TRecorrido Jugar() {
        TRecorrido recorrido;
        CPartidaBatalla partida;
        CVigiaCuracion vigia(&partida);
        recorrido.batallaAcabada =
            batalla_muestra::JugarGrabando(&partida, [&](CMundo&) { vigia.Mirar(false); });
        CTropa* medico = partida.BuscarTropa("Romanos", "Medico");
        CTropa* cohorte = partida.BuscarTropa("Romanos", "Cohorte");
        if (medico && cohorte) {
            TListaSeleccion seleccion;
            TEntradaSeleccion entrada{medico->DarHandle(), ENTRADA_TROPA};
            (void)seleccion.Anyadir(&entrada);
            partida.Gestor().DarOrdenCurarTropa(cohorte->DarHandle(), 0, &seleccion);
            seleccion.Vaciar();
            partida.Paso();
            const auto* accion =
                dynamic_cast<const CAccionCuracionRapida*>(medico->DarControl().DarAccion());
            recorrido.ordenAceptada = accion && accion->DarIdObjetivo() == cohorte->DarHandle();
        }
        for (int paso = 0;
             paso < kPasosCuracionOrdenada && CuradasCohorte(vigia) < kCuracionesMinimas; paso++) {
            partida.Paso();
            vigia.Mirar(true);
        }
        recorrido.curaciones = vigia.curaciones;
        recorrido.bytes = GuardarMundo(&partida.Mundo(), raiz.DarRaiz() + "/mundo.sav");
        return recorrido;
    }
    static int CuradasCohorte(const CVigiaCuracion& vigia) {
        int curadas = 0;
        for (const TCuracion& curacion : vigia.curaciones) {
            curadas += curacion.ordenada && curacion.tropa == "Cohorte" ? 1 : 0;
        }
        return curadas;
    }

    CRaizMisionMuestra raiz{"recorrido_curacion",
                            {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(RecorridoCuracionTest, TheMedicAtTheFordHealsByItselfAndWhereThePlayerSendsIt) {
    const TRecorrido recorrido = Jugar();
    ASSERT_TRUE(recorrido.batallaAcabada);
    int porSuCuenta = 0;
    int ordenadasCohorte = 0;
    for (const TCuracion& curacion : recorrido.curaciones) {
        porSuCuenta += curacion.ordenada ? 0 : 1;
        ordenadasCohorte += curacion.ordenada && curacion.tropa == "Cohorte" ? 1 : 0;
    }
    EXPECT_GT(porSuCuenta, 0) << "no soldier near the medic was healed before it had an order";
    EXPECT_TRUE(recorrido.ordenAceptada) << "the heal order did not start the healing action";
    EXPECT_GE(ordenadasCohorte, kCuracionesMinimas)
        << "the cohort's soldiers the medic sent there healed";

    const TRecorrido otra = Jugar();
    ASSERT_FALSE(recorrido.bytes.empty());
    EXPECT_EQ(PrimeraDiferencia(recorrido.bytes, otra.bytes), -1);
    EXPECT_EQ(otra.curaciones.size(), recorrido.curaciones.size());
}

}  // namespace

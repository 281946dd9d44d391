// The watcher built-ins register the codes that the orders, the troops and the interface fire:
// each name of the registration table against the shared code of its event.
#include <gtest/gtest.h>

#include <vector>

#include "tests/script/EscenaScriptPrueba.h"
#include "tests/script/FuncionesMundoPrueba.h"
#include "tests/script/LlamadaTablaPrueba.h"
#include "world/IInterfazJuego.h"
#include "world/IVigilanciaOrdenes.h"

namespace {

// Captures the numeric code that each watcher built-in hands to the order-watching service. The
// recorder sits inside a test interface, the interface inside a test game mode, and the fixture
// gives that mode to the world, so a built-in called by name through the table finds the recorder
// by way of those getters. All three registration calls append to one list, which keeps the codes
// in call order and drops the type, text and definition arguments. The test empties that list
// before each call and then expects exactly one code in it.
class CVigilanciasGrabadas : public IVigilanciaOrdenes {
public:
    void VigilarTipoUnidad(int32_t codigo, int32_t, const char*, const TDefUnidad*) override {
        codigos.push_back(codigo);
    }
    void VigilarTipoEstructura(int32_t codigo, int32_t, const char*,
                               const TDefEstructura*) override {
        codigos.push_back(codigo);
    }
    void VigilarHabilidad(int32_t codigo, int32_t, const char*, const TDefHabilidad*) override {
        codigos.push_back(codigo);
    }
    // Removal leaves the recorded codes alone, so a list shrinks only when the test clears it.
    void QuitarVigilancias(int32_t) override {}

    std::vector<int32_t> codigos;
};

class CInterfazVigilada : public CInterfazPrueba {
public:
    IVigilanciaOrdenes* DarVigilanciaOrdenes() override { return &lista; }
    CVigilanciasGrabadas lista;
};

class CModoVigilado : public CModoJuegoPrueba {
public:
    IInterfazJuego* DarInterfaz() override { return &interfaz; }
    CInterfazVigilada interfaz;
};

class FuncionesVigilanciaTest : public FuncionesMundoPrueba {
protected:
    void SetUp() override {
        FuncionesMundoPrueba::SetUp();
        // The world is given the address of a member of the fixture, so the mode and the recorder
        // inside it stay the same objects for the whole test.
        mundo.PonerModoJuego(&modo);
    }
    CModoVigilado modo;
};

TEST_F(FuncionesVigilanciaTest, EachWatcherRegistersTheCodeItsEventFires) {
    // Finished buildings and finished machines share VIGILAR_CONSTRUCCION, so the code alone does
    // not tell those two watchers apart.
    const struct {
        const char* funcion;
        TCodigoVigilancia codigo;
    } casos[] = {
        {"VigilarOrdenConstruirGuarnicion", VIGILAR_GUARNICION},
        {"VigilarOrdenMover", VIGILAR_MOVER},
        {"VigilarOrdenMoverActitud", VIGILAR_MOVER_ACTITUD},
        {"VigilarOrdenMoverOrientar", VIGILAR_MOVER_ORIENTAR},
        {"VigilarOrdenAtacar", VIGILAR_ATACAR},
        {"VigilarOrdenOrientar", VIGILAR_ORIENTAR},
        {"VigilarOrdenTransformarALigera", VIGILAR_LIGERA},
        {"VigilarOrdenTransformarACenturion", VIGILAR_CENTURION},
        {"VigilarOrdenHoldPosition", VIGILAR_MANTENER},
        {"VigilarOrdenMoverLibremente", VIGILAR_LIBRE},
        {"VigilarOrdenActitudDefensiva", VIGILAR_DEFENSIVA},
        {"VigilarOrdenActitudOfensiva", VIGILAR_OFENSIVA},
        {"VigilarOrdenProtegerZona", VIGILAR_PROTEGER_ZONA},
        {"VigilarOrdenProtegerTropa", VIGILAR_PROTEGER_TROPA},
        {"VigilarOrdenUnir", VIGILAR_UNIR},
        {"VigilarOrdenDistribuir", VIGILAR_DISTRIBUIR},
        {"VigilarOrdenRomper", VIGILAR_ROMPER},
        {"VigilarOrdenCurarTropa", VIGILAR_CURAR},
        {"VigilarOrdenCorrer", VIGILAR_CORRER},
        {"VigilarOrdenHabilidadEspecial", VIGILAR_HABILIDAD},
        {"VigilarInterfazSeleccion", VIGILAR_SELECCION},
        {"VigilarInterfazCajaSeleccion", VIGILAR_CAJA},
        {"VigilarSeleccionarGrupo", VIGILAR_RECUPERAR_GRUPO},
        {"VigilarCrearGrupo", VIGILAR_ASIGNAR_GRUPO},
        {"VigilarConstruccionAcabada", VIGILAR_CONSTRUCCION},
        {"VigilarConstruccionMaquinaAcabada", VIGILAR_CONSTRUCCION},
        {"VigilarEntrenamientoAcabado", VIGILAR_ENTRENAMIENTO},
    };
    auto* bandera = NuevoHandle<CHandleBool>();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.funcion);
        // The list outlives each case: without this, the second case would compare the codes of
        // both the garrison and the move watcher with the move code alone.
        modo.interfaz.lista.codigos.clear();
        // One argument list serves all the names, because the recorder looks at the code only.
        prueba::LlamarPorTabla(entorno, caso.funcion, {Handle(nullptr), Handle(nullptr),
                                                       Handle(bandera)});
        // Comparing the whole list also fails a built-in that registers nothing or registers
        // twice.
        EXPECT_EQ(modo.interfaz.lista.codigos, std::vector<int32_t>{caso.codigo});
    }
}

}  // namespace

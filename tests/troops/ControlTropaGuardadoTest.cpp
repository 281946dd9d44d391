// The controller's saved form: a full controller comes back byte for byte, and damaged forms give
// their error without leaving a half-read action behind.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "combat/actions/AccionMoverTropa.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"

namespace {

using prueba::TBytesArchivo;

// Sends controllers through a temporary file and compares the bytes and the state that come back.
// Guardar saves a controller and returns the file's bytes, Cargar writes given bytes and reads
// them into a controller, and both go through Pasar, which supplies the world and the troop as
// context. The damage test finds the places to overwrite by comparing two saves that differ in one
// thing, so it holds no fixed offsets for the queue or the action.
class ControlTropaGuardadoTest : public FormacionTropaPrueba {
protected:
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        // Set before the troop is made from this formation, since the tests give it a move action.
        filas.flags |= FLAG_MOVIBLE;
        tropa = Tropa(6, &filas);
    }
    void TearDown() override {
        std::remove(ruta.c_str());
        FormacionTropaPrueba::TearDown();
    }
    // Returns the serializer's result: 0 for a good pass, 1 for the damaged forms below. Reading
    // uses the same tropa as writing, which is why a loaded controller is expected to point at it.
    int Pasar(CControlTropa* control, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(tropa);
        return prueba::PasarObjeto(ruta, escribir, control, &contexto);
    }
    TBytesArchivo Guardar(CControlTropa* control) {
        // A fatal assertion cannot be used in a function that returns a value, so a failed save is
        // recorded and the file is still read.
        EXPECT_EQ(Pasar(control, true), 0);
        return prueba::Leer(ruta);
    }
    // Loads the bytes into a fresh controller; its result.
    int Cargar(const TBytesArchivo& bytes, CControlTropa* leido) {
        prueba::Escribir(ruta, bytes);
        return Pasar(leido, false);
    }
    // A move with a final heading in progress: an action the action factory makes again.
    void PonerAccionMover() {
        auto* mover = new CAccionMoverTropa;
        // A failure here leaves this helper but not the test that called it.
        ASSERT_EQ(mover->Iniciar(tropa, CrearVector2D(4.0f, 14.0f), 0.5f, -1), 0);
        tropa->DarControl().PonerAccion(mover);
    }
    // Gives the index of the first unequal byte, or the shorter length when one save is the start
    // of the other.
    static size_t PrimeraDiferencia(const TBytesArchivo& a, const TBytesArchivo& b) {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) {
            i++;
        }
        return i;
    }
    // Writes the lowest byte first: 0x10000000 becomes 00 00 00 10. The four bytes from en must
    // lie inside the vector.
    static void Poner32(TBytesArchivo* bytes, size_t en, uint32_t valor) {
        for (int i = 0; i < 4; i++) {
            (*bytes)[en + i] = static_cast<uint8_t>(valor >> (8 * i));
        }
    }

    CTropa* tropa = nullptr;
    std::string ruta = prueba::RutaTemporal("control_tropa", "control.sav");
};

TEST_F(ControlTropaGuardadoTest, AFullControllerComesBackByteForByte) {
    CControlTropa& control = tropa->DarControl();
    PonerAccionMover();
    control.EncolarOrden(CControlTropa::Registro(OT_MOVER, CrearVector2D(6.0f, 6.0f), -1));
    control.EncolarOrden(CControlTropa::Registro(OT_PUNTO_RUTA, CrearVector2D(7.0f, 6.0f), 3));
    TOrdenTropa formacion = CControlTropa::Registro(OT_FORMACION, {}, -1);
    // Registro takes no name, so it is copied into the record afterwards.
    std::strcpy(formacion.nombre, "CUADRO");
    control.EncolarOrden(formacion);
    ASSERT_EQ(control.DarNumOrdenesEnCola(), 3);
    control.AnyadirAcompanyante(Tropa(3, &filas, 4.0f, 4.0f));
    control.AnyadirAcompanyante(Tropa(3, &filas, 16.0f, 4.0f));
    TDefHabilidad* habilidad = CrearDefinicion<TDefHabilidad>();
    habilidad->nombre = InternarNombre("FRENESI");
    // Registered before the save because the loaded controller must give back this very pointer,
    // not an equal copy.
    ASSERT_EQ(RegistrarDefHabilidad(habilidad), 0);
    control.PonerHabilidadEnCurso(habilidad);
    ASSERT_TRUE(control.Transformar(2, false));
    // One tick brings the wait to kEsperaTransformacion - 1, so a load that merely restarted the
    // wait would be caught.
    control.Actualizar();

    const TBytesArchivo guardado = Guardar(&control);
    CControlTropa leido;
    ASSERT_EQ(Cargar(guardado, &leido), 0);
    EXPECT_EQ(leido.DarTropa(), tropa);
    EXPECT_EQ(leido.DarNumOrdenesEnCola(), 3);
    EXPECT_EQ(leido.DarAcompanyantes().DarNumElementos(), 2);
    EXPECT_EQ(leido.DarHabilidadEnCurso(), habilidad);
    EXPECT_EQ(leido.DarModoTransformacion(), 2);
    EXPECT_EQ(leido.DarEsperaTransformacion(), kEsperaTransformacion - 1);
    ASSERT_NE(leido.DarAccion(), nullptr);
    EXPECT_EQ(leido.DarAccion()->DarTipo(), ACCION_MOVER_TROPA);
    // Saving the loaded controller again also covers saved fields that no getter above reads.
    EXPECT_EQ(Guardar(&leido), guardado);
}

TEST_F(ControlTropaGuardadoTest, DamagedCountsAndActionsGiveAnErrorAndNoHalfReadAction) {
    CControlTropa& control = tropa->DarControl();
    const TBytesArchivo vacio = Guardar(&control);
    control.EncolarOrden(CControlTropa::Registro(OT_FORMACION_SIGUIENTE, {}, -1));
    const TBytesArchivo conOrden = Guardar(&control);
    control.VaciarCola();
    // The two saves differ by one queued order, so the first unequal byte is the low byte of the
    // queue's count, 0 against 1, and the count starts there.
    const size_t cuentaCola = PrimeraDiferencia(vacio, conOrden);
    PonerAccionMover();
    const TBytesArchivo conAccion = Guardar(&control);
    // The action goes so that the next save differs from conAccion first at the presence byte.
    control.BorrarAccion();
    // The presence byte differs first; the action's type follows it.
    const size_t tipoAccion = PrimeraDiferencia(Guardar(&control), conAccion) + 1;

    struct Caso {
        std::string que;
        TBytesArchivo bytes;
    };
    TBytesArchivo colaEnorme = vacio;
    Poner32(&colaEnorme, cuentaCola, 0x7fffffffu);
    TBytesArchivo acompanyantesEnormes = conAccion;
    // This controller has no companions, so their count is the last thing saved and fills the
    // final four bytes.
    Poner32(&acompanyantesEnormes, acompanyantesEnormes.size() - 4, 0x10000000u);
    TBytesArchivo tipoDesconocido = conAccion;
    Poner32(&tipoDesconocido, tipoAccion, 9u);
    // Keeps the four bytes of the type and six more, so the type is accepted and the read fails
    // inside the action's own data.
    TBytesArchivo accionCortada(conAccion.begin(), conAccion.begin() + tipoAccion + 10);
    const Caso casos[] = {
        {"a queue count beyond the bytes left", colaEnorme},
        {"a companion count beyond the bytes left", acompanyantesEnormes},
        {"an action type the factory does not make", tipoDesconocido},
        {"an action cut short", accionCortada},
    };
    for (const Caso& caso : casos) {
        CControlTropa leido;
        EXPECT_EQ(Cargar(caso.bytes, &leido), 1) << caso.que;
        // An action that was created before its data ran out must not stay in the controller.
        EXPECT_EQ(leido.DarAccion(), nullptr) << caso.que;
        EXPECT_FALSE(leido.EstaInicializado()) << caso.que;
    }
}

TEST_F(ControlTropaGuardadoTest, AQueuedNameTooLongForASavedTextIsSavedCut) {
    CControlTropa& control = tropa->DarControl();
    control.PonerAccion(CrearAccion(ACCION_BASE));
    TOrdenTropa habilidad = CControlTropa::Registro(OT_HABILIDAD, {}, -1);
    // Fills the name up to its last character and leaves the final byte as Registro set it.
    std::memset(habilidad.nombre, 'A', kTamNombreOrden - 1);
    control.EncolarOrden(habilidad);
    control.BorrarAccion();
    CControlTropa leido;
    ASSERT_EQ(Cargar(Guardar(&control), &leido), 0);
    ASSERT_NE(leido.DarPrimeraOrden(), nullptr);
    // The long name is shortened and not refused: the load gives 0 and the text still ends
    // properly after 254 characters.
    EXPECT_EQ(std::strlen(leido.DarPrimeraOrden()->nombre), 254u);
}

}  // namespace

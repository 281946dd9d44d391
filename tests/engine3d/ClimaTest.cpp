// The weather: the amount's cycle, the veil and lightning, gusts and wind, the box's drops and
// its shift with the camera, the switch that turns it off, and the saved state's 24 bytes.
#include "engine3d/atmosphere/Clima.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "render/AleatorioPresentacion.h"
#include "render/device/DisplayDevice.h"

namespace {

class ClimaTest : public ::testing::Test {
protected:
    // A fixed seed makes the random choices, such as a flash's length, the same on every run.
    void SetUp() override { PonerSemillaAleatorioPresentacion(7); }

    // Builds the weather again in the same object, so a test can go through several types. What a
    // test changes in parametros or params has to be set before this call. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    CClima& Crear(int32_t tipo) {
        TEntornoClima entorno;
        entorno.parametros = &parametros;
        EXPECT_EQ(clima.Init(tipo, entorno, params), 0);
        return clima;
    }
    void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; i++) {
            clima.Actualizar();
        }
    }

    // The weather receives a pointer to this member, which is declared before it and so outlives
    // it.
    TParametrosMotor parametros;
    TParamsClima params{300, 600, 300, 600, 0.0f};
    CClima clima;
};

TEST_F(ClimaTest, RainHoldsFiveSecondsDryThenRisesTenATickToFull) {
    Crear(kClimaLluvia);
    // At 15 ticks a second, 75 ticks are the five dry seconds.
    Ticks(75);
    EXPECT_EQ(clima.DarCantidad(), 0);
    EXPECT_EQ(clima.DarEstadoCiclo(), CClima::kManteniendo);
    // The hold runs out, then the weather chooses full rain.
    Ticks(2);
    EXPECT_EQ(clima.DarEstadoCiclo(), CClima::kMoviendo);
    EXPECT_FLOAT_EQ(clima.DarObjetivo(), 1.0f);
    // At 10 a tick the amount needs 100 ticks to go from 0 to 1000, which stands for an amount of
    // 1.0.
    for (int32_t esperado = 10; esperado <= 1000; esperado += 10) {
        clima.Actualizar();
        ASSERT_EQ(clima.DarCantidad(), esperado);
    }
    EXPECT_EQ(clima.DarNumSalpicaduras(), 100);
    EXPECT_EQ(clima.DarSombraNubes(), 0);
    // The tick that reaches the target leaves the amount at 1000; after one more the cycle is seen
    // holding again, with no overshoot.
    clima.Actualizar();
    EXPECT_EQ(clima.DarCantidad(), 1000);
    EXPECT_EQ(clima.DarEstadoCiclo(), CClima::kManteniendo);
    EXPECT_FLOAT_EQ(clima.DarFuerza(), 1.0f);
}

TEST_F(ClimaTest, TheVeilDarkensWithTheAmountAndFlashesWhiteInLightning) {
    Crear(kClimaLluvia);
    struct Caso {
        float cantidad;
        uint32_t color;
    };
    // The veil is black with its alpha in the top byte. The alpha rises by 24 for each tenth, 24
    // at 0.1 and 48 at 0.2, and stays at 48 from there, as 0.7 shows.
    for (const Caso& caso : {Caso{0.0f, 0u}, Caso{0.1f, 24u << 24}, Caso{0.2f, 48u << 24},
                             Caso{0.7f, 48u << 24}}) {
        clima.PonerCantidad(caso.cantidad);
        EXPECT_EQ(clima.DarColorVelo(clima.DarNivelVelo()), caso.color) << caso.cantidad;
    }
    clima.LanzarRelampago();
    const int32_t destello = clima.DarRelampago();
    EXPECT_GE(destello, 5);
    EXPECT_LE(destello, 12);
    const uint32_t primero = clima.DarColorVelo(1.0f);
    EXPECT_EQ(primero & 0xFFFFFFu, 0xFFFFFFu);
    // Flash frames count down with the ticks: the alpha alternates between 0x70 and 0x40.
    clima.PonerEstado(TEstadoClima{1, 0.7f, 0.7f, 1.0f, 0.0f, 1000});
    clima.Actualizar();
    const uint32_t segundo = clima.DarColorVelo(1.0f);
    // One tick moves the counter by one, so the two alphas must differ. Which of them comes first
    // depends on the random length of the flash, so the loop accepts either.
    EXPECT_NE(primero >> 24, segundo >> 24);
    for (uint32_t alfa : {primero >> 24, segundo >> 24}) {
        EXPECT_TRUE(alfa == 0x70u || alfa == 0x40u) << alfa;
    }
}

TEST_F(ClimaTest, ALightningDuringAFlashRestartsItAndThundersAgain) {
    Crear(kClimaLluvia);
    clima.PonerCantidad(0.7f);
    clima.LanzarRelampago();
    EXPECT_TRUE(clima.TomarTrueno());
    // Taking the thunder clears it, so one flash is heard once however often the caller asks.
    EXPECT_FALSE(clima.TomarTrueno());
    // The flags are 0, so the state's amount of 0.0 is not applied and the rain stays at 0.7.
    clima.PonerEstado(TEstadoClima{0, 0.0f, 0.7f, 1.0f, 0.0f, 1000});
    // A flash lasts at least five ticks, so after three the next one falls inside it.
    Ticks(3);
    clima.LanzarRelampago();
    EXPECT_GE(clima.DarRelampago(), 5);
    EXPECT_TRUE(clima.TomarTrueno());
}

TEST_F(ClimaTest, AScriptedFlashWithoutRainIsNotShownButThunders) {
    Crear(kClimaLluvia);
    clima.LanzarRelampago();
    // With no rain the veil's level is 0 and the colour stays empty, although the flash is
    // running. The thunder does not depend on that level.
    EXPECT_EQ(clima.DarColorVelo(clima.DarNivelVelo()), 0u);
    EXPECT_TRUE(clima.TomarTrueno());
}

TEST_F(ClimaTest, NoAutomaticLightningInLightRainSnowOrDust) {
    params.frecuenciaRelampagos = 1.0f;
    parametros.pasosPorSegundo = 15;
    struct Caso {
        int32_t tipo;
        float cantidad;
    };
    for (const Caso& caso : {Caso{kClimaLluvia, 0.1f}, Caso{kClimaNieve, 1.0f},
                             Caso{kClimaArena, 1.0f}}) {
        Crear(caso.tipo);
        // The hold of 100000 ticks outlasts the 3000 run here, so the amount cannot drift into a
        // range where lightning is allowed.
        clima.PonerEstado(TEstadoClima{1, caso.cantidad, caso.cantidad, 1.0f, 1.0f, 100000});
        Ticks(3000);
        EXPECT_FALSE(clima.TomarTrueno()) << caso.tipo;
    }
    // Heavy rain at full frequency flashes about once every 200 ticks.
    Crear(kClimaLluvia);
    clima.PonerEstado(TEstadoClima{1, 1.0f, 1.0f, 1.0f, 1.0f, 100000});
    // At about one flash in 200 ticks, 3000 ticks bring some 15, so a run without thunder is
    // practically ruled out.
    Ticks(3000);
    EXPECT_TRUE(clima.TomarTrueno());
}

TEST_F(ClimaTest, OnlySnowAndDustBlow) {
    Crear(kClimaLluvia);
    clima.PonerEstado(TEstadoClima{1, 1.0f, 1.0f, 1.0f, 0.0f, 100000});
    // Rain's gust never starts, however long it rains.
    Ticks(3000);
    EXPECT_FLOAT_EQ(clima.DarFaseRafaga(), 0.0f);
    // The sevens are a mark: when there is no wind the call returns false and must leave the
    // caller's vector as it was.
    TVector3 viento = CrearVector3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(clima.DarViento(&viento));
    EXPECT_FLOAT_EQ(viento.x, 7.0f);

    Crear(kClimaArena);
    clima.PonerRafaga(1, 1.0f);
    ASSERT_TRUE(clima.DarViento(&viento));
    // The direction in the ground plane is not fixed by the test, so only the length is compared:
    // 1 at full strength, with no vertical part.
    EXPECT_NEAR(std::sqrt(viento.x * viento.x + viento.z * viento.z), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(viento.y, 0.0f);
    EXPECT_NEAR(clima.DarNivelSonido(), 1.0f, 1e-6f);
}

TEST_F(ClimaTest, CalmSnowKeepsItsGustRunningWithoutStrength) {
    Crear(kClimaNieve);
    clima.PonerEstado(TEstadoClima{0, 0.0f, 0.0f, 1.0f, 0.0f, 100000});
    clima.PonerRafaga(1, 0.0f);
    Ticks(1000);
    EXPECT_EQ(clima.DarEstadoRafaga(), 1);
    // The phase goes from 0 to 9.0 in 1000 ticks, 0.009 a tick. With an amount of 0 it keeps
    // running, while the strength that would come from it stays 0.
    EXPECT_NEAR(clima.DarFaseRafaga(), 9.0f, 1e-3f);
    EXPECT_FLOAT_EQ(clima.DarFuerzaRafaga(), 0.0f);
}

TEST_F(ClimaTest, ADropAtTheBottomRespawnsAtTheTopAtTheCentresHeight) {
    Crear(kClimaLluvia);
    clima.PonerCantidad(0.5f);
    clima.Posicionar(CrearVector3(10.0f, 20.0f, 10.0f), CrearVector3(0.0f, 0.0f, 1.0f));
    // The first placement is taken in before the drop is changed, so the later Animar has no
    // camera move to apply to it.
    clima.Animar(0.0f);
    // A reference, not a copy: the test writes into the box's own drop and reads back what the
    // tick made of it.
    TGotaLluvia& gota = clima.DarGotasCaja()[0];
    gota.fase = 0.01f;
    clima.Actualizar();
    clima.Animar(0.0f);
    // The tick takes 0.055 off the phase: 0.01 - 0.055 = -0.045, which wraps by 1 to 0.955.
    EXPECT_NEAR(gota.fase, 0.955f, 1e-5f);
    // The base is set anew at the wrap, 4 below the given height of 20. The drop then stands at 10
    // x 0.955 + 16 = 25.55.
    EXPECT_FLOAT_EQ(gota.base, 16.0f);
    EXPECT_NEAR(gota.y, 10.0f * 0.955f + 16.0f, 1e-4f);
}

TEST_F(ClimaTest, ACameraMoveShiftsTheBoxWithWrap) {
    Crear(kClimaLluvia);
    clima.PonerCantidad(0.5f);
    const TVector3 direccion = CrearVector3(0.0f, 0.0f, 1.0f);
    // Gives the box a starting place, so that the second placement is measured as a move from the
    // origin.
    clima.Posicionar(CrearVector3(0.0f, 0.0f, 0.0f), direccion);
    clima.Animar(0.0f);
    TGotaLluvia& gota = clima.DarGotasCaja()[0];
    gota = TGotaLluvia{0.0f, 0.0f, 3.0f, 0.9f, 0.0f};
    // 25 along the box's x axis, which lies at 45 degrees in the world.
    const float paso = 25.0f * std::sqrt(0.5f);
    clima.Posicionar(CrearVector3(paso, 0.0f, paso), direccion);
    clima.Animar(0.0f);
    // The drop keeps its place in the world, so in the box it goes 25 back: 0 - 25 = -25, wrapped
    // by 20 to -5. The move has no part along the box's z, which stays at 3.
    EXPECT_NEAR(gota.x, -5.0f, 1e-4f);
    EXPECT_NEAR(gota.z, 3.0f, 1e-4f);
}

TEST_F(ClimaTest, AStepFieldBelowATenthStillMovesOneATick) {
    Crear(kClimaLluvia);
    // A step of 1.0 means 10 a tick, so 0.05 would be half a unit and come to 0 as a whole number;
    // without the minimum of 1 the amount would never reach its target. The amount moves at once
    // although a hold of 10 is given, because it is not at its target yet.
    clima.PonerEstado(TEstadoClima{0, 0.0f, 1.0f, 0.05f, 0.0f, 10});
    EXPECT_EQ(clima.DarPaso(), 1);
    clima.Actualizar();
    EXPECT_EQ(clima.DarCantidad(), 1);
}

TEST_F(ClimaTest, SwitchedOffNothingMovesAndTheCloudsStayFull) {
    parametros.flagsMotor = kMotorSinAtmosfera;
    Crear(kClimaLluvia);
    clima.PonerCantidad(0.5f);
    const TGotaLluvia antes = clima.DarGotasCaja()[3];
    clima.PonerEstado(TEstadoClima{0, 0.0f, 1.0f, 1.0f, 1.0f, 0});
    // With the weather on, 20 ticks at 10 each would take the amount from 500 to 700.
    Ticks(20);
    clima.Posicionar(CrearVector3(5.0f, 0.0f, 0.0f), CrearVector3(0.0f, 0.0f, 1.0f));
    clima.Animar(0.5f);
    EXPECT_EQ(clima.DarCantidad(), 500);
    EXPECT_FLOAT_EQ(clima.DarGotasCaja()[3].fase, antes.fase);
    EXPECT_EQ(clima.DarSombraNubes(), 255);
    EXPECT_FLOAT_EQ(clima.DarNivelSonido(), 0.0f);
    // There is no context, so the call has to return without using one.
    clima.Dibujar(nullptr);
}

TEST_F(ClimaTest, TheSavedStateComesBackByteForByte) {
    for (int32_t tipo : {kClimaLluvia, kClimaNieve}) {
        Crear(tipo);
        // Saves in the middle of a change, so that the amount, the target and the hold are not at
        // their starting values.
        clima.ModificarLluvia(TCambioLluvia{0.6f, 0.3f, 2.0f, 40, true});
        Ticks(37);
        uint8_t guardado[kTamEstadoLluvia];
        clima.DarEstado(guardado);
        const int32_t cantidad = clima.DarCantidad();

        CClima cargado;
        TEntornoClima entorno;
        entorno.parametros = &parametros;
        ASSERT_EQ(cargado.Init(tipo, entorno, params), 0);
        uint8_t conAplicar[kTamEstadoLluvia];
        std::memcpy(conAplicar, guardado, sizeof(guardado));
        // The saved flags do not ask for the amount to be applied, so the loader sets bit 0
        // itself. Without it the fresh weather would keep its own amount. The bit is a request and
        // not part of the state: saved again, the first byte is back to 2.
        conAplicar[0] |= 1;
        ASSERT_TRUE(cargado.PonerEstado(conAplicar));
        EXPECT_EQ(cargado.DarCantidad(), cantidad) << tipo;
        uint8_t otraVez[kTamEstadoLluvia];
        cargado.DarEstado(otraVez);
        EXPECT_EQ(std::memcmp(guardado, otraVez, sizeof(guardado)), 0) << tipo;
        EXPECT_EQ(guardado[0], 2);
    }
}

// A saved state the weather could never have given is refused whole: too many splashes or
// drops, or a value the tick's conversions cannot take.
TEST_F(ClimaTest, ASavedStateOutOfItsRangesIsRefusedAndChangesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* caso;
        int32_t tipo;
        TEstadoClima estado;
    } casos[] = {
        {"rain amount 2", kClimaLluvia, {1, 2.0f, 0.5f, 1.0f, 0.0f, 10}},
        {"snow amount past its flakes", kClimaNieve, {1, 1.6f, 0.5f, 1.0f, 0.0f, 10}},
        {"NaN amount", kClimaLluvia, {1, nan, 0.5f, 1.0f, 0.0f, 10}},
        {"negative amount", kClimaLluvia, {1, -0.1f, 0.5f, 1.0f, 0.0f, 10}},
        {"NaN target", kClimaLluvia, {1, 0.5f, nan, 1.0f, 0.0f, 10}},
        {"target 2", kClimaLluvia, {1, 0.5f, 2.0f, 1.0f, 0.0f, 10}},
        {"huge step", kClimaLluvia, {1, 0.5f, 0.5f, 1e30f, 0.0f, 10}},
        {"NaN step", kClimaLluvia, {1, 0.5f, 0.5f, nan, 0.0f, 10}},
        {"NaN lightning", kClimaLluvia, {1, 0.5f, 0.5f, 1.0f, nan, 10}},
        {"negative lightning", kClimaLluvia, {1, 0.5f, 0.5f, 1.0f, -1.0f, 10}},
        {"hold that cannot count down", kClimaLluvia,
         {1, 0.5f, 0.5f, 1.0f, 0.0f, std::numeric_limits<int32_t>::min()}},
        {"unknown flag", kClimaLluvia, {5, 0.5f, 0.5f, 1.0f, 0.0f, 10}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Crear(caso.tipo);
        // A known amount unlike those in the cases, so a state taken in by halves would show in
        // the bytes compared below.
        clima.PonerCantidad(0.3f);
        uint8_t antes[kTamEstadoLluvia];
        clima.DarEstado(antes);
        uint8_t bytes[kTamEstadoLluvia];
        EscribirEstadoClima(caso.estado, bytes);
        // The whole state is checked before any of it is stored; a bad hold in the last field must
        // not leave the earlier fields changed.
        EXPECT_FALSE(clima.PonerEstado(bytes));
        uint8_t despues[kTamEstadoLluvia];
        clima.DarEstado(despues);
        EXPECT_EQ(std::memcmp(antes, despues, kTamEstadoLluvia), 0);
        clima.Dibujar(nullptr);
    }
}

TEST_F(ClimaTest, SnowsSavedAmountComesBackForEveryFlakeCount) {
    Crear(kClimaNieve);
    for (int32_t n = 0; n <= 1500; n++) {
        TEstadoClima s;
        // In float, n x 0.001 can fall just under the exact value, so turning it back into a count
        // has to round; cutting off the fraction could lose a flake.
        s.cantidad = float(n) * 0.001f;
        s.flags = kEstadoClimaAplicarCantidad;
        clima.PonerEstado(s);
        ASSERT_EQ(clima.DarCantidad(), n);
        ASSERT_FLOAT_EQ(clima.DarEstadoClima().cantidad, s.cantidad);
    }
    // The script's half still means 500 flakes, the first 500 in use.
    clima.PonerCantidad(0.5f);
    EXPECT_EQ(clima.DarCantidad(), 500);
    // The loop ended with all 1500 flakes in use, so this also shows that a smaller amount
    // releases the ones from index 500 up.
    EXPECT_EQ(clima.DarCopos()[499].estado, kCopoEnUso);
    EXPECT_EQ(clima.DarCopos()[500].estado, kCopoSinUso);
}

TEST(EstadoClima, TheBytesAreLittleEndianFieldByField) {
    const TEstadoClima e{2, 1.0f, 0.5f, 1.0f, 0.25f, 0x01020304};
    uint8_t bytes[kTamEstadoLluvia];
    EscribirEstadoClima(e, bytes);
    // Six fields of four bytes in the order flags, amount, target, step, lightning frequency,
    // hold. For example 1.0f is 0x3F800000, stored as 00 00 80 3F, and the hold 0x01020304 is
    // stored as 4, 3, 2, 1.
    const uint8_t esperado[kTamEstadoLluvia] = {2, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x3F,
                                                0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3E, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(bytes, esperado, sizeof(bytes)), 0);
    const TEstadoClima leido = LeerEstadoClima(bytes);
    EXPECT_EQ(leido.mantener, e.mantener);
    EXPECT_FLOAT_EQ(leido.frecuenciaRelampagos, 0.25f);
}

}  // namespace

/*
 * Checks small pieces of process-wide application state through free functions, with no window or
 * main loop started: each test sets a value, reads it back and relies on no other test.
 */
#include "app/Aplicacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/Configuracion.h"
#include "platform/Window.h"
#include "sound/Auralis.h"

namespace {

TEST(Aplicacion, TextoOcultoSeCortaAlBuffer) {
    char completo[300];
    DarTextoOculto(completo, sizeof(completo));
    // Longer than four characters, so the five-byte buffer below really forces a cut: four
    // characters plus the terminator.
    EXPECT_GT(std::strlen(completo), 4u);
    char corto[5];
    DarTextoOculto(corto, sizeof(corto));
    EXPECT_EQ(std::string(corto), std::string(completo).substr(0, 4));
    // Starts as 'x' so the check proves the terminator was written; a one-byte buffer has room for
    // nothing else.
    char uno[1] = {'x'};
    DarTextoOculto(uno, 1);
    EXPECT_EQ(uno[0], '\0');
}

TEST(Aplicacion, NombreGrabacionVacioApagaLaGrabacionYGuardaElNombre) {
    const uint32_t opciones = DarOpcionesAplicacion();
    PonerNombreGrabacion("Partida7");
    EXPECT_TRUE(GrabandoPartida());
    EXPECT_STREQ(DarNombreGrabacion(), "Partida7");
    PonerNombreGrabacion("");
    EXPECT_FALSE(GrabandoPartida());
    EXPECT_STREQ(DarNombreGrabacion(), "Partida7");
    // Turns recording on again, so the null name is seen to switch it off by itself.
    PonerNombreGrabacion("Otra");
    PonerNombreGrabacion(nullptr);
    EXPECT_FALSE(GrabandoPartida());
    EXPECT_STREQ(DarNombreGrabacion(), "Otra");
    PonerOpcionesAplicacion(opciones);
}

TEST(Aplicacion, PeticionRestaurarVolumenesSeTomaUnaVez) {
    // Taking the request also clears it, so the second take finds none.
    PedirRestaurarVolumenes();
    EXPECT_TRUE(TomarPeticionRestaurarVolumenes());
    EXPECT_FALSE(TomarPeticionRestaurarVolumenes());
}

// The lock on the system key combinations follows the setting, and the setting follows the lock.
TEST(Aplicacion, TeclasEspecialesSiguenAlAjuste) {
    PonerTeclasEspecialesProtegidas(true);
    EXPECT_TRUE(TeclasEspecialesProtegidas());
    EXPECT_TRUE(plat::SystemKeysLocked());
    EXPECT_TRUE(DarConfiguracion()->DISABLE_SPECIAL_KEYS);
    PonerTeclasEspecialesProtegidas(false);
    EXPECT_FALSE(TeclasEspecialesProtegidas());
    EXPECT_FALSE(plat::SystemKeysLocked());
    EXPECT_FALSE(DarConfiguracion()->DISABLE_SPECIAL_KEYS);
}

}  // namespace

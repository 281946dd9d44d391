#pragma once
// The player profile: binds a profile name to a settings record and reads or writes the record's
// persistent fields in the keyword text file "Perfiles\<name>.usr". The name of the current
// profile is kept in the registry value "Perfil" under "Config" by the shell.
#include <cstdint>

class CConfiguracion;
class CGestorSonidosJuego;
class CSoundDevice;

// The result of Cargar beside 0: the file cannot be opened, or holds a version other than 5.
constexpr int32_t kErrorPerfilNoLeido = 1;

class CPerfilJugador {
public:
    static constexpr int kLongNombre = 256;

    // Frees the player arrays of the record bound before, binds the name (null: empty; cut to 255
    // characters) and the record; progreso makes Cargar apply the mission progress to the
    // catalogue. Returns 0.
    int32_t Vincular(const char* nombre, CConfiguracion* configuracion, bool progreso);
    // Frees the bound record's player arrays and unbinds everything.
    void Reiniciar();
    // Frees the bound record's skirmish players, network computer players and game setup.
    void LiberarJugadores();
    // Reads the bound profile into the record (nothing without a record: 0). Returns 0, or
    // kErrorPerfilNoLeido when the file cannot be opened (a name that would leave the profiles
    // folder is never opened) or holds a version other than 5. A file without a version is
    // written back at once with version 5.
    [[nodiscard]] int32_t Cargar();
    // Writes the bound record's persistent fields. 0 on success, 1 when nothing is bound, the
    // name would leave the profiles folder or the file cannot be written.
    [[nodiscard]] int32_t Guardar();
    // Finds the profile whose player name equals the given one ignoring case, trying the
    // profiles in listing order; the first that matches stays bound to the record with its
    // fields loaded. Without a record a temporary one is used and progress is not applied.
    // Returns 0 when found, 1 otherwise.
    [[nodiscard]] int32_t BuscarPorNombreJugador(const char16_t* nombreJugador,
                                                 CConfiguracion* configuracion, bool progreso);
    // Reads the network games' computer players ("MP_NUM_CPU", "MULTIPLAYER_CPU") again. 1 when
    // no record is bound or the file cannot be opened.
    [[nodiscard]] int32_t RecargarCPUMultijugador();
    // Whether the last read left out what did not fit: more players than their count, a count
    // outside 0 to kMaxJugadoresPartida, a text too long for its field.
    bool DatosRecortados() const { return recortados_; }

    const char* DarNombre() const { return nombre_; }
    bool EstaVinculado() const { return vinculado_; }

private:
    // The profile's file name into ruta; false for a name that is not a plain file name.
    bool DarRutaFichero(char* ruta, int tamano) const;

    bool vinculado_ = false;
    bool progreso_ = false;
    bool recortados_ = false;
    char nombre_[kLongNombre] = "";
    CConfiguracion* configuracion_ = nullptr;
};

// The program's profile.
CPerfilJugador* DarPerfilJugador();

// Puts the record's sound settings on the running sound, when the game sound manager is up.
void AplicarOpcionesSonido(const CConfiguracion& configuracion);
// The same on a given manager and device (null: no device).
void AplicarOpcionesSonido(const CConfiguracion& configuracion, CGestorSonidosJuego& gestor,
                           CSoundDevice* dispositivo);

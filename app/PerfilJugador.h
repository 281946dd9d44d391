#pragma once
// The player profile: binds a profile name to the settings record and reads or writes its file.
// Until the profile files land nothing is read or written: a named profile is not found.
#include <cstdint>

class CConfiguracion;

class CPerfilJugador {
public:
    static constexpr int kLongNombre = 256;

    // Binds the name (null: empty; cut to 255 characters) to the record. 0 on success.
    int32_t Vincular(const char* nombre, CConfiguracion* configuracion, bool progreso);
    // Forgets the name and the record.
    void Reiniciar();
    // Reads the bound profile: 0 on success, 1 when its file cannot be read.
    int32_t Cargar();
    // Writes the bound profile: 0 on success.
    int32_t Guardar();
    // Binds the profile of that player to the record: 0 when found, 1 otherwise.
    int32_t BuscarPorNombreJugador(const char16_t* nombreJugador, CConfiguracion* configuracion,
                                   bool progreso);
    // Reads the network games' computer players again: 1 when nothing is bound or the file
    // cannot be read.
    int32_t RecargarCPUMultijugador();

    const char* DarNombre() const { return nombre_; }
    bool EstaVinculado() const { return vinculado_; }

    // Tests make the next Vincular fail.
    static void SimularFallo(bool fallar);

private:
    char nombre_[kLongNombre] = "";
    CConfiguracion* configuracion_ = nullptr;
    bool vinculado_ = false;
    bool progreso_ = false;
};

// The program's profile.
CPerfilJugador* DarPerfilJugador();

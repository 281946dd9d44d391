#pragma once
// The playlist of recorded sequences: a text list of sequence names, each with an optional
// duration in seconds, that the game mode plays one after the other, for ever. An entry without
// a duration ends when its camera sequence ends.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class IModoJuego;

struct TEntradaLista {
    std::string nombre;
    float duracion = 0.0f;  // seconds; 0: until its camera sequence ends
};

class CListaReproduccion {
public:
    // How the game mode is asked to play a recorded sequence by name.
    using TReproducir = std::function<void(const char*)>;
    static constexpr int64_t kTamMaximo = 1024 * 1024;

    // Frees any old list and reads the file. 0, or 1 when it cannot be opened (the list stays
    // unloaded).
    [[nodiscard]] int32_t Cargar(const char* nombre, IModoJuego* modo);
    // The entries of a list text.
    void LeerTexto(const char* texto, size_t longitud);
    void Liberar();
    // One logic step of a loaded list.
    void Paso();
    // The current entry's camera sequence has ended.
    void FinSecuenciaCamara();
    void PonerReproducir(TReproducir nuevo) { reproducir = std::move(nuevo); }

    bool EstaCargada() const { return cargada; }
    const std::vector<TEntradaLista>& DarEntradas() const { return entradas; }
    int32_t DarActual() const { return actual; }
    int32_t DarTranscurrido() const { return transcurrido; }

private:
    void Siguiente();

    bool cargada = false;
    std::string fichero;
    std::vector<TEntradaLista> entradas;
    int32_t actual = -1;
    int32_t siguiente = 0;
    int32_t transcurrido = 0;  // milliseconds in the current entry
    int32_t duracion = 0;      // milliseconds of the current entry; 0 until its sequence ends
    TReproducir reproducir;
};

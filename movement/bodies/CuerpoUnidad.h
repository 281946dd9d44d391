#pragma once
// A soldier's body, of the class its unit type's base names (body types 0 to 27). It follows its
// soldier's position and heading, shows or hides, takes the poses the soldier asks for and counts
// down its death. Until the soldier bodies' models and animations land, every type is this one
// class under its number and a pose is only remembered.
#include <cstdint>
#include <string>

#include "base/Vector3.h"
#include "movement/bodies/Cuerpo.h"

class CUnidad;
class IEscenarioVisual;
struct TDefUnidad;

// The poses a soldier asks of its body.
enum TPosturaCuerpo : int32_t {
    POSTURA_NINGUNA = 0,
    POSTURA_REPOSO,
    POSTURA_MOVER,
    POSTURA_ALETEO,
    POSTURA_PLANEO,
    POSTURA_TRABAJO,
    POSTURA_MUERTE_CAIDA,
    POSTURA_MUERTE,
    POSTURA_PARALIZADA,
};

// The plain soldier body, for every base the table does not name.
constexpr int32_t kCuerpoUnidad = 27;

class CCuerpoUnidad : public CCuerpo {
public:
    explicit CCuerpoUnidad(int32_t nuevoTipo) : tipo(nuevoTipo) {}

    int32_t DarTipo() const override { return tipo; }
    // Belongs to the soldier from then on, with the definition's engine name, at the position and
    // heading, in the visual world (null headless); a carried body (a falcon on its explorer)
    // follows its carrier. 0.
    [[nodiscard]] int Init(const char* nuevoMotor, CUnidad* nuevoDuenyo, const TVector3& posicion,
                           float angulo, IEscenarioVisual* escenario, bool llevado);
    // After a death pose the corpse's timer runs down; at 0 its soldier's death is over.
    void Actualizar() override;
    // Takes its soldier's position and heading at once.
    void SincronizarPosicion();
    void Mostrar(bool visible) { mostrado = visible; }
    bool EstaMostrado() const { return mostrado; }
    // The pose asked last.
    void TomarPostura(TPosturaCuerpo postura) { ultimaPostura = postura; }

    // Posture and gesture requests of the soldier, its behaviour, movement and actions. They
    // never fail and return nothing. Until the animation states land each only remembers its
    // name, which DarPeticion answers.
    virtual void PonerReposo() { Pedir("PonerReposo"); }
    virtual void PonerAndar() { Pedir("PonerAndar"); }
    virtual void DarMediaVuelta() { Pedir("DarMediaVuelta"); }
    virtual void GirarDerecha() { Pedir("GirarDerecha"); }
    virtual void GirarIzquierda() { Pedir("GirarIzquierda"); }
    virtual void Frenar(bool /*correr*/) { Pedir("Frenar"); }
    virtual void Agacharse() { Pedir("Agacharse"); }
    virtual void Levantarse() { Pedir("Levantarse"); }
    virtual void Despegar() { Pedir("Despegar"); }
    virtual void Volar() { Pedir("Volar"); }
    virtual void Ascender() { Pedir("Ascender"); }
    virtual void Descender() { Pedir("Descender"); }
    virtual void Ocultarse() { Pedir("Ocultarse"); }
    virtual void Descubrirse() { Pedir("Descubrirse"); }
    virtual void Enfundar() { Pedir("Enfundar"); }
    virtual void Desenfundar() { Pedir("Desenfundar"); }
    virtual void Golpear() { Pedir("Golpear"); }
    virtual void GolpearEnCarga() { Pedir("GolpearEnCarga"); }
    virtual void Embestir() { Pedir("Embestir"); }
    virtual void Apuntar() { Pedir("Apuntar"); }
    virtual void Disparar() { Pedir("Disparar"); }
    virtual void DispararMaquina() { Pedir("DispararMaquina"); }
    virtual void Cargar() { Pedir("Cargar"); }
    virtual void Descargar() { Pedir("Descargar"); }
    virtual void CargarMaquina() { Pedir("CargarMaquina"); }
    virtual void CargarMunicionMaquina() { Pedir("CargarMunicionMaquina"); }
    virtual void CogerEscala() { Pedir("CogerEscala"); }
    virtual void SoltarEscala() { Pedir("SoltarEscala"); }
    virtual void Construir() { Pedir("Construir"); }
    virtual void ConstruirVariado() { Pedir("ConstruirVariado"); }
    virtual void ColocarEscala() { Pedir("ColocarEscala"); }
    virtual void Rezar() { Pedir("Rezar"); }
    virtual void MorirCayendo() { Pedir("MorirCayendo"); }
    virtual void Morir() { Pedir("Morir"); }
    virtual void PonerFuego(float /*intensidad*/) { Pedir("PonerFuego"); }
    virtual void Esconderse() { Pedir("Esconderse"); }
    virtual void Aturdir() { Pedir("Aturdir"); }
    // Plays a table animation by its name: looping, from a random frame, backwards, keeping the
    // phase of the previous one.
    virtual void ReproducirPorNombre(const char* nombre, bool /*bucle*/, bool /*aleatorio*/,
                                     bool /*atras*/, bool /*mantenerFase*/) {
        Pedir(nombre);
    }
    // The request asked last ("" for none).
    const char* DarPeticion() const { return peticion.c_str(); }
    TPosturaCuerpo DarPostura() const { return ultimaPostura; }
    // Selection level: base, or base + 1 while highlighted.
    void Resaltar(bool resaltado) { nivel = resaltado ? 1 : 0; }
    int32_t DarNivel() const { return nivel; }
    // The owner's byte that says whether its model is drawn.
    void PonerDibujar(const uint8_t* nuevo) { dibujar = nuevo; }
    const uint8_t* DarDibujar() const { return dibujar; }
    // Ticks the corpse stays once its death pose started.
    void PonerTemporizadorMuerte(int32_t ticks) { temporizadorMuerte = ticks; }
    int32_t DarTemporizadorMuerte() const { return temporizadorMuerte; }

    CUnidad* DarDuenyo() const { return duenyo; }
    const TVector3& DarPosicion() const { return posicion; }
    float DarAngulo() const { return angulo; }
    bool EsLlevado() const { return llevado; }

private:
    int32_t tipo = kCuerpoUnidad;
    CUnidad* duenyo = nullptr;
    const char* motor = nullptr;
    TVector3 posicion;
    float angulo = 0.0f;
    bool llevado = false;
    bool mostrado = true;
    TPosturaCuerpo ultimaPostura = POSTURA_NINGUNA;
    int32_t nivel = 0;
    const uint8_t* dibujar = nullptr;
    int32_t temporizadorMuerte = 0;
    std::string peticion;

    void Pedir(const char* nombre) { peticion = nombre ? nombre : ""; }
};

// Whether the pose is one of the deaths.
constexpr bool EsPosturaMuerte(TPosturaCuerpo postura) {
    return postura == POSTURA_MUERTE || postura == POSTURA_MUERTE_CAIDA;
}

// The body type a new soldier of the type gets by its base; 27 for any other base or none.
int32_t TipoCuerpoUnidad(const TDefUnidad* tipo);
// A new, not yet initialised soldier body of the number: 0 to 27; null for any other number or
// when out of memory.
CCuerpoUnidad* CrearCuerpoUnidad(int32_t tipo);

#pragma once
// A siege ladder set against a fortress wall, or carried towards it. Its access leads from the
// ground onto a wall section; the section keeps the access in its list and owns it once it is
// there, so the access outlives a ladder that expires.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector3.h"

class CArchivo;
class CContextoSerializacion;
class CFortaleza;
class IEscenarioVisual;
class IObjetoGrafico;
struct TAccesoMuralla;

// Logic steps a carried ladder lasts.
constexpr int32_t kPasosEscalaLlevada = 900;
// Where its 3D model comes from, and the pose of a placed ladder.
constexpr char kCarpetaModeloEscala[] = ".\\OBJ\\";
constexpr char kModeloEscala[] = "Escala";
constexpr char kAnimacionColocarEscala[] = "COLOCAR";

class CEscala {
public:
    CEscala() = default;
    // Destroys its 3D object; frees its access unless its section lists it.
    ~CEscala();
    CEscala(const CEscala&) = delete;
    CEscala& operator=(const CEscala&) = delete;

    // Makes the 3D object in the visual world (which may be null: then none), shows it and
    // empties the carrier list.
    void CrearModelo(IEscenarioVisual* escenario);
    // Places the object at the foot, turned about the vertical axis by minus the angle. False
    // when the visual world has lost the object.
    bool ActualizarTransformacion();
    // Shows the placed pose: the last frame of the placing animation.
    void PonerColocada();
    // One block: the access, corners, position, angle, carried flag, timer and carriers. On load
    // the ladder joins the context's container as its fortress, gets a new 3D object, shows a
    // ladder without carriers placed and hands its access to its section. 0 on success.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    CFortaleza* fortaleza = nullptr;
    TAccesoMuralla* acceso = nullptr;
    TVector3 esquinas[4];  // saved and loaded; nothing sets them
    TVector3 posicion;     // (x, 0, z) of the foot
    IEscenarioVisual* escenario = nullptr;
    int32_t idObjeto = -1;  // the 3D object in the visual world
    float angulo = 0.0f;
    bool llevada = false;  // a troop still carries it to the wall
    int32_t temporizador = 0;
    CLista<int32_t> portadores;  // handles of the soldiers carrying it

private:
    IObjetoGrafico* DarObjeto() const;
    void AbrirObjeto(IEscenarioVisual* nuevo);
};

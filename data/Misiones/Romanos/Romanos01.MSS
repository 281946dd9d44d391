// El paso del Rubicón: los datos que muestra el menú de campaña.
{
	*NOMBRE_MISION LTEXT_MISION_ROMANOS_01
	*DESCRIPCION LTEXT_DESC_MISION_ROMANOS_01
	*ESCENARIO
	{
		*MINIMAPA "Mapas\Romanos01\Romanos01_minimapa.tga"
	}
}

// Cadastro das formas de pagamento.
#include "backoffice/registrations/forms/TFrmFormaPagto.h"

TFrmFormaPagto::TFrmFormaPagto(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Forma de Pagamento"));
}
